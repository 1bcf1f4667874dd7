/*
 * Keeps the sign's text in step with the stored name and shows a hint and an outline while the
 * player looks at it. Each OnCross within reach restarts a short timer; when the calls stop,
 * CheckOutCross runs out and OutCross takes both away. New names arrive through
 * changeStoreNameHandler, listened to while enabled, and pass CleanStoreName before they are
 * stored.
 */
#include "game/identity/StoreName.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TextMesh.h"
#include "game/core/GameActions.h"
#include "game/core/UIManager.h"
#include "game/identity/StoreNamePanel.h"
#include "game/pointing/TryOutLine.h"
#include "game/ui/SelectableUI.h"

namespace game {

std::string StoredStoreName() {
  std::string name = CleanStoreName(Data(kStoreNameKey).stringValue());
  return name.empty() ? std::string(kDefaultStoreName) : name;
}

void StoreName::Awake() {
  if (!tryOutLine) tryOutLine = gameObject()->GetComponentInChildren<TryOutLine>(true);
  if (!storeNameTxt) storeNameTxt = gameObject()->GetComponentInChildren<eng::TextMesh>(true);
  data = Data(kStoreNameKey);
  // Written only when the key is absent; a stored name that cleans to nothing stays in the store
  // and is shown as the default.
  if (!data.hasKey()) data.SetStringValue(kDefaultStoreName);
  Show();
}

void StoreName::OnEnable() {
  if (GameActions::HasInstance())
    GameActions::Instance()->changeStoreNameHandler.Add(
        eng::DelegateKey::Owner(this), [this](const std::string& v) { ChangeName(v); });
}

void StoreName::OnDisable() {
  if (GameActions::HasInstance())
    GameActions::Instance()->changeStoreNameHandler.Remove(eng::DelegateKey::Owner(this));
  // A pending timer means the hint and outline are still up, so they are closed now instead of
  // when it runs out.
  if (grace_) {
    grace_ = {};
    OutCross();
  }
}

std::string StoreName::shownName() const { return StoredStoreName(); }

void StoreName::Show() {
  if (storeNameTxt) storeNameTxt->text = shownName();
}

void StoreName::ChangeName(const std::string& value) {
  const std::string name = CleanStoreName(value);
  if (!name.empty()) data.SetStringValue(name);
  Show();
}

void StoreName::OnCross(float distance) {
  // Behind the open name panel the view still meets the board: no hint or outline under it.
  if (distance > kReach || (UIManager::HasInstance() && UIManager::Instance()->blockingUI()))
    return;
  if (UIManager::HasInstance())
    if (SelectableUI* ui = UIManager::Instance()->selectableUI) ui->description.Open(destription);
  StopCoroutine(grace_);
  grace_ = StartCoroutine(CheckOutCross());
  // The hint is opened again on every call, the outline only on the first one until OutCross
  // clears onCross.
  if (onCross) return;
  OpenOutline(true);
  onCross = true;
}

eng::Task StoreName::CheckOutCross() {
  co_await eng::Wait(kLookGrace);
  // Cleared first, so that a later OnDisable finds no pending timer and does not close the hint
  // again.
  grace_ = {};
  OutCross();
}

void StoreName::OutCross() {
  CloseOutline();
  if (UIManager::HasInstance())
    if (SelectableUI* ui = UIManager::Instance()->selectableUI) ui->CloseDescription();
  onCross = false;
}

void StoreName::OnClick(float distance) {
  if (distance > kReach || !UIManager::HasInstance()) return;
  if (StoreNamePanel* panel = UIManager::Instance()->storeNamePanel) panel->Open();
}

void StoreName::OpenOutline(bool isPositive) {
  if (tryOutLine) tryOutLine->OpenOutline(isPositive);
}

void StoreName::CloseOutline() {
  if (tryOutLine) tryOutLine->CloseOutline();
}

}  // namespace game
