/*
 * Turns anchors into pixel rectangles and runs the buttons, sliders and text fields that pointers
 * act on. A control notes the pointer in OnPointerDown, follows it in OnDrag and settles the
 * outcome in OnPointerUp, so these must arrive in that order for each pointer id. A slider maps
 * the pointer through its RectTransform's ScreenRect, which repeats Resolve from the canvas
 * downwards. Text edits pass through SetText, which cleans them before listeners hear of a change.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/UiSystem.h"

namespace eng::ui {

// ---- Layout -----------------------------------------------------------------------------

Rect RectTransform::Resolve(const Rect& parentPx, const RectTransform* rt, float scaleFactor) {
  if (!rt) return parentPx;
  const float x0 = parentPx.x + rt->anchorMin.x * parentPx.w;
  const float x1 = parentPx.x + rt->anchorMax.x * parentPx.w;
  const float y0 = parentPx.y + rt->anchorMin.y * parentPx.h;
  const float y1 = parentPx.y + rt->anchorMax.y * parentPx.h;
  Rect r;
  // Anchors are already in pixels here, so only sizeDelta and anchoredPosition are scaled. With a
  // 1000 px parent at x 0, both x anchors and the pivot at 0.5, sizeDelta.x 100,
  // anchoredPosition.x 10 and scale 2: w = 200, px = 520, r.x = 420.
  r.w = (x1 - x0) + rt->sizeDelta.x * scaleFactor;
  r.h = (y1 - y0) + rt->sizeDelta.y * scaleFactor;
  const float px = x0 + (x1 - x0) * rt->pivot.x + rt->anchoredPosition.x * scaleFactor;
  const float py = y0 + (y1 - y0) * rt->pivot.y + rt->anchoredPosition.y * scaleFactor;
  r.x = px - rt->pivot.x * r.w;
  r.y = py - rt->pivot.y * r.h;
  return r;
}

Rect RectTransform::ScreenRect() const {
  const GameObject* self = gameObject();
  if (!self) return {};
  // Path from the canvas (or the topmost ancestor when there is none) down to this object.
  std::vector<const GameObject*> path;
  const Canvas* canvas = nullptr;
  for (const GameObject* g = self; g; g = g->parent()) {
    // The canvas object stays off the path, so its own RectTransform has no effect: its rect is
    // the whole screen.
    if (IsCanvasRoot(*g)) {
      canvas = g->GetComponent<Canvas>();
      break;
    }
    path.push_back(g);
  }
  const UiSystem* ui = UiSystem::Of(self->world());
  const Vec2 screen = ui ? ui->screenSize() : Vec2{1280.f, 720.f};
  const float scale = canvas && canvas->scaleFactor > 0.f ? canvas->scaleFactor : 1.f;
  Rect r{0.f, 0.f, screen.x, screen.y};
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    r = Resolve(r, (*it)->GetComponent<RectTransform>(), scale);
  return r;
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0.f, 0.f};
  anchorMax = {1.f, 1.f};
  // Stretch(10, 0, 30, 0) with pivot.x 0.5 gives sizeDelta.x -40 and anchoredPosition.x -10. In a
  // parent 200 wide at scale 1 that is x 10 to 170. The pivot must be set beforehand, since
  // changing it later shifts the rect.
  sizeDelta = {-(left + right), -(top + bottom)};
  // Keeps the pivot: the offsets then put the pivot where the inset rect has it.
  anchoredPosition = {left * (1.f - pivot.x) - right * pivot.x,
                      top * (1.f - pivot.y) - bottom * pivot.y};
}

void RectTransform::Place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = pos;
  sizeDelta = size;
  pivot = pivotAt;
}

// ---- Controls ---------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  return GroupState::Of(*gameObject()).interactable;
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

bool Button::pressed() const {
  if (!IsInteractable()) return false;
  return std::any_of(held_.begin(), held_.end(), [](const Hold& h) { return h.over; });
}

void Button::OnPointerDown(const PointerEvent& e) {
  // Dropping an earlier entry keeps one hold per pointer id, even if a press repeats without a
  // release.
  std::erase_if(held_, [&](const Hold& h) { return h.pointerId == e.pointerId; });
  held_.push_back({e.pointerId, e.over});
}

void Button::OnDrag(const PointerEvent& e) {
  for (Hold& h : held_)
    if (h.pointerId == e.pointerId) h.over = e.over;
}

void Button::OnPointerUp(const PointerEvent& e) {
  // The hold goes before Press runs, so onClick listeners no longer see this pointer in pressed().
  // Press checks IsInteractable again, so a button locked during the hold does not click.
  const auto n = std::erase_if(held_, [&](const Hold& h) { return h.pointerId == e.pointerId; });
  // A click is a press and a release on the button; sliding off and letting go cancels it.
  if (n > 0 && e.over) Press();
}

float Slider::Clamp(float v) const {
  // NaN keeps the current value, because it would pass through std::clamp unchanged.
  if (std::isnan(v)) return value_;
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  // Whole numbers shrink the range inwards: 0.5 to 3.4 becomes 1 to 3, so 3.5 rounds to 4 and is
  // clamped to 3. A range such as 0.2 to 0.8 holds no whole number and is left unrounded.
  if (wholeNumbers && std::ceil(lo) <= std::floor(hi)) {
    v = std::round(v);
    lo = std::ceil(lo);
    hi = std::floor(hi);
  }
  return std::clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
  const float nv = Clamp(v);
  if (nv == value_) return;
  // Stored before the event, so a listener that calls value() reads the new one.
  value_ = nv;
  onValueChanged.Invoke(nv);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A reversed range still works: from 10 to 0, the value 7.5 gives 0.25.
  if (maxValue == minValue) return 0.f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  if (std::find(held_.begin(), held_.end(), e.pointerId) == held_.end())
    held_.push_back(e.pointerId);
  OnDrag(e);
}

void Slider::OnPointerUp(const PointerEvent& e) {
  // With two fingers on it the drag ends with the last.
  if (std::erase(held_, e.pointerId) > 0 && held_.empty()) onEndDrag.Invoke(value_);
}

void Slider::OnDisable() {
  // A panel closed (or the game quit) under the finger: the drag ends here, not at the lift.
  if (held_.empty()) return;
  // Emptied before the event, so dragging() is false for listeners and the later lift of the same
  // finger raises no second onEndDrag.
  held_.clear();
  onEndDrag.Invoke(value_);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (!IsInteractable()) return;
  const GameObject* g = gameObject();
  const RectTransform* rt = g->GetComponent<RectTransform>();
  const Rect r = rt ? rt->ScreenRect() : Rect{};
  // On a track at x 100 and 200 wide, a pointer at 150 gives t = 0.25, or 2.5 in a range of 0 to
  // 10. A track without width gives minValue.
  const float t = r.w > 0.f ? std::clamp((e.position.x - r.x) / r.w, 0.f, 1.f) : 0.f;
  SetValue(minValue + t * (maxValue - minValue));
}

namespace {

// Keeps well-formed UTF-8 characters that are not control characters, up to `limit` of them.
std::string CleanText(const std::string& s, int limit) {
  std::string out;
  out.reserve(s.size());
  int count = 0;
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    std::uint32_t cp, min;
    if (c < 0x80) {
      len = 1, cp = c, min = 0;
    } else if ((c >> 5) == 0x6) {
      len = 2, cp = c & 0x1Fu, min = 0x80;
    } else if ((c >> 4) == 0xE) {
      len = 3, cp = c & 0x0Fu, min = 0x800;
    } else if ((c >> 3) == 0x1E) {
      len = 4, cp = c & 0x07u, min = 0x10000;
    } else {
      ++i;  // a stray continuation byte or an invalid lead byte
      continue;
    }
    bool ok = i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Overlong forms fail on `min` (C0 80 decodes to 0, below 0x80), and surrogates are refused
    // too. Only one byte is skipped, so valid characters after a broken lead byte survive.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      ++i;
      continue;
    }
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
    if (!control) {
      if (limit > 0 && count >= limit) break;
      out.append(s, i, len);
      ++count;
    }
    i += len;
  }
  return out;
}

}  // namespace

void TextInput::SetText(const std::string& s) {
  std::string clean = CleanText(s, characterLimit);
  if (clean == text) return;
  text = std::move(clean);
  const std::string copy = text;  // a listener may edit the field
  onValueChanged.Invoke(copy);
}

void TextInput::Backspace() {
  if (text.empty()) return;
  std::string shorter = text;
  // Continuation bytes go first, then the lead byte: 61 C3 A9 becomes 61.
  while (!shorter.empty() && (static_cast<unsigned char>(shorter.back()) & 0xC0) == 0x80)
    shorter.pop_back();
  if (!shorter.empty()) shorter.pop_back();
  SetText(shorter);
}

void TextInput::OnPointerDown(const PointerEvent&) {
  if (UiSystem* ui = UiSystem::Of(gameObject()->world()))
    ui->Focus(this);
  else
    focused = true;
}

}  // namespace eng::ui
