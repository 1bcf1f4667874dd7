/*
 * Drives the description line and the two button groups for a selection. Callers chain on the
 * returned references: opening a group activates it, each box event getter shows one button and
 * returns its click event to bind, and closing clears those bindings. A timed description keeps
 * its coroutine id, which decides whether an ordinary request to close the line is obeyed. The
 * panel also listens for level-ups to show a tutorial once.
 */
#include "game/ui/SelectableUI.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameActions.h"
#include "game/data/Data.h"

namespace game {

void Description::Open(const std::string& _description) {
  if (description) description->text = _description;
  if (parent) parent->SetActive(true);
}

void Description::Close() {
  if (parent) parent->SetActive(false);
}

bool Description::isOpen() const { return parent && parent->activeInHierarchy(); }

std::string Description::text() const { return description ? description->text : std::string(); }

namespace {
void Show(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
eng::Multicast<>& EventOf(eng::ui::Button* b, eng::GameObject* holder) {
  static eng::Multicast<> none;  // a missing button takes bindings that go nowhere
  Show(holder, true);
  if (!b) {
    none.Clear();
    return none;
  }
  return b->onClick;
}
void Unbind(eng::ui::Button* b) {
  if (b) b->onClick.Clear();
}
}  // namespace

BoxSelectUI& BoxSelectUI::Open() {
  gameObject()->SetActive(true);
  return *this;
}

eng::Multicast<>& BoxSelectUI::HandButtonEvent() { return EventOf(handButton, handButtonParent); }
eng::Multicast<>& BoxSelectUI::OpenCloseEvent() {
  return EventOf(openCloseButton, openCloseButtonParent);
}
eng::Multicast<>& BoxSelectUI::ThrowEvent() { return EventOf(throwButton, throwButtonParent); }

// Hides each holder as well as the group, so after the next Open a button appears only once its
// event getter is called.
void BoxSelectUI::Close() {
  Show(handButtonParent, false);
  Unbind(handButton);
  Show(openCloseButtonParent, false);
  Unbind(openCloseButton);
  Show(throwButtonParent, false);
  Unbind(throwButton);
  gameObject()->SetActive(false);
}

MovementSelectUI& MovementSelectUI::Open() {
  gameObject()->SetActive(true);
  return *this;
}

// Only the bindings and the group itself are reset, so callers must bind the four buttons again
// after each Open.
void MovementSelectUI::Close() {
  Unbind(placeButton);
  Unbind(leftButton);
  Unbind(rightButton);
  Unbind(cancelButton);
  gameObject()->SetActive(false);
}

void SelectableUI::Open() { gameObject()->SetActive(true); }

// Unlike CloseDescription, this hides a timed message at once. The object itself stays active;
// only the line and the groups close.
SelectableUI& SelectableUI::Close() {
  description.Close();
  RemoveAllListeners();
  return *this;
}

void SelectableUI::RemoveAllListeners() {
  if (movementUI) movementUI->Close();
  if (boxSelectUI) boxSelectUI->Close();
}

SelectableUI& SelectableUI::OpenDescription(const std::string& _description) {
  StopCoroutine(pendingClose_);
  pendingClose_ = {};
  description.Open(_description);
  return *this;
}

SelectableUI& SelectableUI::OpenDescription(const std::string& _description, float time) {
  // The earlier timer must stop first, or it would hide the new text: with a 3 s message replaced
  // after 2 s, the new one would vanish after 1 s.
  StopCoroutine(pendingClose_);
  description.Open(_description);
  pendingClose_ = StartCoroutine(CloseLater(time));
  return *this;
}

eng::Task SelectableUI::CloseLater(float time) {
  co_await eng::Wait(time);
  // The id names this very coroutine, which is about to end, so it is dropped before the line
  // closes.
  pendingClose_ = {};
  description.Close();
}

SelectableUI& SelectableUI::CloseDescription() {
  // A message shown for a time (a refused price, a wrong shelf) keeps it: the calls that
  // close the line are mostly looks ending, which must not cut the player's feedback short.
  if (!pendingClose_ || !world().scheduler().IsRunning(pendingClose_)) description.Close();
  return *this;
}

void SelectableUI::VisibleButtons(bool inVisible) { Show(panel, inVisible); }

void SelectableUI::OnEnable() {
  // Keeps repeated enables from adding the handler twice.
  if (listening_) return;
  listening_ = true;
  GameActions::Instance()->levelUpHandler.Add(this, &SelectableUI::CheckBoxRemoverTutorial);
}

void SelectableUI::OnDisable() {
  if (!listening_ || !GameActions::HasInstance()) return;
  listening_ = false;
  GameActions::Instance()->levelUpHandler.Remove(this, &SelectableUI::CheckBoxRemoverTutorial);
}

void SelectableUI::CheckBoxRemoverTutorial(int level) {
  if (level < 3) return;
  // The stored key outlasts this object, so the tutorial shows only the first time level 3 or more
  // is reported.
  Data seen("CheckBoxRemoverTutorial");
  if (!seen.hasKey()) {
    Show(boxRemoverTutorial, true);
    seen.SetStringValue("Done");
  }
  // Called directly to stop listening. A later OnEnable adds the handler again, and the stored key
  // then keeps the tutorial hidden.
  OnDisable();
}

}  // namespace game
