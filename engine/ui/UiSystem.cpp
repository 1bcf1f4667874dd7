/*
 * Routes pointer and keyboard events to the controls on a world's canvases, and lets automation
 * find and drive the same controls by name. A press is tested from the top canvas down, the object
 * hit is resolved to a control on it or an ancestor, and that control receives the pointer's drags
 * and release wherever they happen. Text and keys go to the one focused field, and every change of
 * focus runs through Focus, which reports the end of an edit. Hit testing, listing and the
 * usability check share the canvas-group state built up by GroupState.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace eng::ui {

namespace {

// Pointers that are not owned: the constructor adds each system and the destructor takes it out,
// so Of never meets a destroyed one.
std::vector<UiSystem*> g_systems;

template <class T>
T* FirstEnabled(const GameObject& g) {
  for (T* c : g.GetComponents<T>())
    if (c->enabled()) return c;
  return nullptr;
}

// The control a hit on `g` goes to: on it or an ancestor, up to its canvas.
Selectable* SelectableFrom(GameObject* g) {
  for (; g; g = g->parent()) {
    if (Selectable* s = FirstEnabled<Selectable>(*g)) return s;
    // Tested after the controls, so a control on the canvas root itself can still take the hit.
    if (IsCanvasRoot(*g)) break;
  }
  return nullptr;
}

struct CanvasStart {
  GameObject* root;
  Rect rect;
  GroupState groups;
  float scale;
};

// A nested canvas starts from the whole screen, not its parent's rect, yet keeps the group state
// of the objects above it. A scale of zero or less counts as 1.
CanvasStart StartOf(const Canvas& c, Vec2 screen) {
  GameObject* root = c.gameObject();
  return {root, Rect{0.f, 0.f, screen.x, screen.y},
          root->parent() ? GroupState::Of(*root->parent()) : GroupState{},
          c.scaleFactor > 0.f ? c.scaleFactor : 1.f};
}

// Later siblings and children draw on top, so they are tried first.
GameObject* HitIn(GameObject& g, const Rect& parentRect, const GroupState& parentGroups,
                  float scale, Vec2 px, bool isRoot) {
  if (!g.activeSelf()) return nullptr;
  if (!isRoot && IsCanvasRoot(g)) return nullptr;  // hit as a canvas of its own
  const Rect r = isRoot
                     ? parentRect
                     : RectTransform::Resolve(parentRect, g.GetComponent<RectTransform>(), scale);
  const GroupState gs = parentGroups.Under(g);
  // Nothing below can undo this: alpha is only multiplied by factors up to 1 and the flag only
  // turns false, so the whole subtree can be skipped.
  if (gs.alpha <= 0.f || !gs.blocksRaycasts) return nullptr;
  // The children are tried even when the point lies outside `r`, because a child may stick out of
  // its parent.
  for (std::size_t i = g.childCount(); i-- > 0;)
    if (GameObject* h = HitIn(*g.child(i), r, gs, scale, px, false)) return h;
  for (Graphic* gr : g.GetComponents<Graphic>())
    if (gr->enabled() && gr->raycastTarget && r.Contains(px)) return &g;
  return nullptr;
}

std::string FormatNumber(float v, bool whole) {
  char buf[64];
  if (whole) {
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v) + 0.0);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
  }
  std::string s = buf;
  return s == "-0" ? "0" : s;
}

// Looks depth first, an object's own text before its children's; Collect uses it to find a
// button's label.
const Text* FirstText(const GameObject& g) {
  if (!g.activeSelf()) return nullptr;
  if (const Text* t = FirstEnabled<Text>(g)) return t;
  for (auto& ch : g.children())
    if (const Text* t = FirstText(*ch)) return t;
  return nullptr;
}

const char* KindOf(const GameObject& g) {
  if (const Selectable* s = FirstEnabled<Selectable>(g)) return s->TypeName();
  if (const Graphic* gr = FirstEnabled<Graphic>(g)) return gr->TypeName();
  return "object";
}

// Lists parents before children and, as its caller goes through the canvases from the bottom up,
// later entries lie over earlier ones. It follows the same walk as HitIn, but an element that lets
// taps through is still listed, since it can be seen.
void Collect(GameObject& g, const Rect& parentRect, const GroupState& parentGroups, float scale,
             bool isRoot, std::vector<ElementInfo>& out) {
  if (!g.activeSelf()) return;
  if (!isRoot && IsCanvasRoot(g)) return;
  const Rect r = isRoot
                     ? parentRect
                     : RectTransform::Resolve(parentRect, g.GetComponent<RectTransform>(), scale);
  const GroupState gs = parentGroups.Under(g);
  if (gs.alpha <= 0.f) return;
  const Selectable* sel = FirstEnabled<Selectable>(g);
  const Graphic* gr = FirstEnabled<Graphic>(g);
  if (sel || gr) {
    ElementInfo e;
    e.name = g.name();
    e.kind = sel ? sel->TypeName() : gr->TypeName();
    e.rect = r;
    e.interactable = sel && sel->IsInteractable();
    // A text sharing its object with a control is left out here; the control's own kind decides
    // below what is reported.
    if (auto* t = dynamic_cast<const Text*>(gr); t && !sel) e.text = t->text;
    if (dynamic_cast<const Button*>(sel))
      if (const Text* t = FirstText(g)) e.text = t->text;
    if (auto* s = dynamic_cast<const Slider*>(sel))
      e.text = FormatNumber(s->value(), s->wholeNumbers);
    if (auto* ti = dynamic_cast<const TextInput*>(sel)) e.text = ti->text;
    out.push_back(std::move(e));
  }
  for (auto& ch : g.children()) Collect(*ch, r, gs, scale, false, out);
}

// Depth first: an object wins over its descendants, and an earlier sibling's whole subtree over a
// later sibling.
GameObject* FindByName(GameObject& g, std::string_view name, bool includeInactive) {
  if (!includeInactive && !g.activeSelf()) return nullptr;
  if (g.name() == name) return &g;
  for (auto& ch : g.children())
    if (GameObject* f = FindByName(*ch, name, includeInactive)) return f;
  return nullptr;
}

// Always false, so a caller can set the message and return its failure in one statement; a null
// `error` drops the message.
bool Fail(std::string* error, std::string msg) {
  if (error) *error = std::move(msg);
  return false;
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string WithArticle(const char* kind) {
  const bool vowel = std::string_view("AEIOUaeiou").find(kind[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(kind);
}

}  // namespace

// ---- Canvas groups and canvases ---------------------------------------------------------

GroupState GroupState::Under(const GameObject& g) const {
  // Alphas multiply and flags only turn off: a group at 0.5 inside another at 0.5 gives 0.25, and
  // an inner group cannot become interactable again within a locked one.
  GroupState s = *this;
  for (const CanvasGroup* cg : g.GetComponents<CanvasGroup>()) {
    if (!cg->enabled()) continue;
    s.alpha *= std::clamp(cg->alpha, 0.f, 1.f);
    s.interactable = s.interactable && cg->interactable;
    s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
  }
  return s;
}

GroupState GroupState::Of(const GameObject& g) {
  GroupState s;
  // Walking upwards gives the same state as walking down, since neither the product nor the flags
  // depend on the order.
  for (const GameObject* a = &g; a; a = a->parent()) s = s.Under(*a);
  return s;
}

// An object whose canvas is disabled does not count as a root, so the walks treat it as a plain
// child of the canvas around it.
bool IsCanvasRoot(const GameObject& g) {
  const Canvas* c = g.GetComponent<Canvas>();
  return c && c->enabled();
}

std::vector<Canvas*> CanvasesInDrawOrder(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (c->enabled()) out.push_back(c);
  // Stable, so canvases with equal sortOrder keep the order they were found in.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

// ---- The system -------------------------------------------------------------------------

UiSystem::UiSystem(World& world) : world_(world) {
  world_.AddSystem(this);
  g_systems.push_back(this);
}

UiSystem::~UiSystem() {
  world_.RemoveSystem(this);
  std::erase(g_systems, this);
}

UiSystem* UiSystem::Of(const World* world) {
  if (!world) return nullptr;
  // Newest first: if two systems serve one world, the later one is returned.
  for (auto it = g_systems.rbegin(); it != g_systems.rend(); ++it)
    if (&(*it)->world_ == world) return *it;
  return nullptr;
}

void UiSystem::SetScreenSize(int w, int h) {
  // A size of zero or less becomes 1, so neither side of the screen is ever empty.
  screen_ = {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

GameObject* UiSystem::Raycast(Vec2 px) const {
  const auto canvases = CanvasesInDrawOrder(world_);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const CanvasStart s = StartOf(**it, screen_);
    if (GameObject* h = HitIn(*s.root, s.rect, s.groups, s.scale, px, true)) return h;
  }
  return nullptr;
}

Selectable* UiSystem::SelectableAt(Vec2 px) const { return SelectableFrom(Raycast(px)); }

bool UiSystem::PointerOnUi(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.onUi;
}

void UiSystem::PointerDown(int pointerId, Vec2 px) {
  if (pointers_.count(pointerId)) PointerUp(pointerId, px);  // a lost release
  GameObject* hit = Raycast(px);
  Ref<Selectable> sel = SelectableFrom(hit);
  // A press anywhere but on the field being edited ends the editing.
  if (focused() && sel.get() != focused()) Focus(nullptr);
  Pointer p;
  p.pressPos = px;
  p.onUi = hit != nullptr;
  // Asked only after Focus, whose onEndEdit listeners may have locked the control meanwhile.
  const bool take = sel && sel->IsInteractable();
  if (take) p.target = sel;
  // Stored before the control is told, so its handler already finds the pointer in the map. A
  // press on a plain graphic is stored too, with onUi set but no target: the interface keeps that
  // pointer although no control reacts.
  pointers_[pointerId] = p;
  if (take) sel->OnPointerDown({pointerId, px, px, true});
}

void UiSystem::PointerMove(int pointerId, Vec2 px) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Selectable* t = it->second.target.get();
  if (!t) return;
  // The drag goes to the pressed control even when the pointer has left it; the last field tells
  // whether it is still over that control.
  const PointerEvent e{pointerId, px, it->second.pressPos, SelectableAt(px) == t};
  t->OnDrag(e);
}

void UiSystem::PointerUp(int pointerId, Vec2 px) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // Copied and erased before the handler runs, because a handler that presses or releases pointers
  // would change the map under the iterator.
  const Pointer p = it->second;
  pointers_.erase(it);
  if (Selectable* t = p.target.get())
    t->OnPointerUp({pointerId, px, p.pressPos, SelectableAt(px) == t});
}

// Returns whether the interface took the event. For a pointer this is settled at the press: one
// that went down beside the interface stays free while it moves across a button.
bool UiSystem::HandleEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::PointerDown:
      PointerDown(e.pointerId, e.pos);
      return PointerOnUi(e.pointerId);
    case InputEventType::PointerMove:
      PointerMove(e.pointerId, e.pos);
      return PointerOnUi(e.pointerId);
    case InputEventType::PointerUp: {
      // Read before PointerUp, which erases the record this answer comes from.
      const bool on = PointerOnUi(e.pointerId);
      PointerUp(e.pointerId, e.pos);
      return on;
    }
    case InputEventType::Text:
      if (!focused()) return false;
      TypeText(e.text);
      return true;
    case InputEventType::KeyDown:
      if (!focused()) return false;
      if (e.key == Key::Backspace) Backspace();
      if (e.key == Key::Enter) Submit();
      if (e.key == Key::Escape) Focus(nullptr);
      return true;  // typing letters must not also walk the player
    case InputEventType::Resize:
      SetScreenSize(e.width, e.height);
      return false;
    default:
      return false;
  }
}

// ---- Text fields ------------------------------------------------------------------------

void UiSystem::Focus(TextInput* input) {
  TextInput* prev = focused();
  if (input) input->focused = true;
  if (prev == input) return;
  // Changed before the listeners run, so one that calls Focus itself sees the new state and the
  // old field's edit is not ended twice.
  focused_ = input;
  if (prev) {
    prev->focused = false;
    // A copy, so a listener that rewrites the field does not alter the text being reported.
    const std::string text = prev->text;
    prev->onEndEdit.Invoke(text);
  }
}

void UiSystem::TypeText(const std::string& utf8) {
  TextInput* t = focused();
  if (!t) return;
  // The typed text is dropped and the edit ends at once, without waiting for EndFrame.
  if (!t->IsInteractable()) return Focus(nullptr);
  t->SetText(t->text + utf8);
}

void UiSystem::Backspace() {
  TextInput* t = focused();
  if (!t) return;
  if (!t->IsInteractable()) return Focus(nullptr);
  t->Backspace();
}

void UiSystem::Submit() {
  if (focused()) Focus(nullptr);
}

void UiSystem::EndFrame(World&) {
  // A field that was hidden or locked stops taking the keyboard.
  if (TextInput* t = focused(); t && !t->IsInteractable()) Focus(nullptr);
}

// ---- Automation -------------------------------------------------------------------------

std::vector<ElementInfo> UiSystem::VisibleElements() const {
  std::vector<ElementInfo> out;
  for (Canvas* c : CanvasesInDrawOrder(world_)) {
    const CanvasStart s = StartOf(*c, screen_);
    Collect(*s.root, s.rect, s.groups, s.scale, true, out);
  }
  return out;
}

GameObject* UiSystem::Find(std::string_view name, bool includeInactive) const {
  std::vector<Canvas*> canvases;
  if (includeInactive) {
    // Not filtered by enabled(), so names under a switched-off canvas are found as well.
    canvases = world_.FindObjectsOfType<Canvas>(true);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  } else {
    canvases = CanvasesInDrawOrder(world_);
  }
  // The top-most canvas wins among equal names.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    GameObject* root = (*it)->gameObject();
    GameObject* found = nullptr;
    if (name.find('/') != std::string_view::npos) {
      const auto slash = name.find('/');
      // For "HUD/Bar/Fill" on a canvas named HUD, "Bar/Fill" is looked up first; failing that, the
      // whole path is tried below the root, for a child that is itself called HUD.
      found = name.substr(0, slash) == root->name() ? root->Find(name.substr(slash + 1)) : nullptr;
      if (!found) found = root->Find(name);
      // The path lookup is not told to skip inactive objects, so they are sorted out here.
      if (found && !includeInactive && !found->activeInHierarchy()) found = nullptr;
    } else {
      found = FindByName(*root, name, includeInactive);
    }
    if (found) return found;
  }
  return nullptr;
}

GameObject* UiSystem::FindElement(std::string_view name) const { return Find(name, false); }

bool UiSystem::CheckUsable(std::string_view name, GameObject* g, Selectable* s,
                           std::string* error) const {
  // Takes in every group above the object. The group checks come first so the message names the
  // precise cause before the general "not interactable".
  const GroupState gs = GroupState::Of(*g);
  if (!gs.interactable)
    return Fail(error, Quoted(name) + " is in a canvas group that is not interactable");
  if (gs.alpha <= 0.f) return Fail(error, Quoted(name) + " is hidden (canvas group alpha 0)");
  if (!gs.blocksRaycasts)
    return Fail(error, Quoted(name) + " is in a canvas group that lets taps through");
  if (!s->IsInteractable()) return Fail(error, Quoted(name) + " is not interactable");
  return true;
}

bool UiSystem::Click(std::string_view name, std::string* error) {
  GameObject* g = Find(name, false);
  if (!g) {
    // The second search, inactive objects included, only serves to choose the clearer message.
    if (Find(name, true)) return Fail(error, Quoted(name) + " is inactive");
    return Fail(error, "no interface element named " + Quoted(name));
  }
  Button* b = FirstEnabled<Button>(*g);
  if (!b) return Fail(error, Quoted(name) + " is " + WithArticle(KindOf(*g)) + ", not a Button");
  if (!CheckUsable(name, g, b, error)) return false;
  const RectTransform* rt = g->GetComponent<RectTransform>();
  const Vec2 at = rt ? rt->ScreenRect().center() : Vec2{};
  // A tap lands on whatever lies on top there: a button under a cover (a lock over a card, a
  // panel over the HUD) cannot be pressed.
  if (GameObject* top = Raycast(at); top && SelectableFrom(top) != b)
    return Fail(error, Quoted(name) + " is covered by " + Quoted(top->name()));
  // Press and release at one point make a tap. They go straight to the button, so no pointer is
  // recorded and a field being edited keeps its focus.
  const PointerEvent e{kAutomationPointer, at, at, true};
  b->OnPointerDown(e);
  b->OnPointerUp(e);
  return true;
}

bool UiSystem::SetValue(std::string_view name, const std::string& textOrNumber,
                        std::string* error) {
  GameObject* g = Find(name, false);
  if (!g) {
    if (Find(name, true)) return Fail(error, Quoted(name) + " is inactive");
    return Fail(error, "no interface element named " + Quoted(name));
  }
  Slider* slider = FirstEnabled<Slider>(*g);
  TextInput* input = FirstEnabled<TextInput>(*g);
  if (!slider && !input)
    return Fail(error,
                Quoted(name) + " is " + WithArticle(KindOf(*g)) + ", not a Slider or TextInput");
  // Where an object has both, the slider is the one checked and set.
  if (!CheckUsable(name, g, slider ? static_cast<Selectable*>(slider) : input, error)) return false;
  if (slider) {
    const char* b = textOrNumber.data();
    const char* e = b + textOrNumber.size();
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    // from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
    if (b < e && *b == '+') ++b;
    float v = 0.f;
    const auto [end, ec] = std::from_chars(b, e, v);
    // The whole text must be used up, which refuses "5px"; from_chars also reads "inf" and "nan",
    // which the finite test turns away.
    if (b == e || ec != std::errc() || end != e || !std::isfinite(v))
      return Fail(error,
                  Quoted(textOrNumber) + " is not a number (for slider " + Quoted(name) + ")");
    // Like a tap on the track: the value is set and the finger lifted at once.
    slider->SetValue(v);
    // Reports the value the slider holds after the call, not the number asked for.
    slider->onEndDrag.Invoke(slider->value());
    return true;
  }
  input->SetText(textOrNumber);
  const std::string text = input->text;
  input->onEndEdit.Invoke(text);
  return true;
}

}  // namespace eng::ui
