#include "game/stock/NextDelivery.h"

#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsController.h"
#include "game/ads/RewardedController.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/stock/Box.h"
#include "game/stock/Order.h"

namespace game {

namespace {

Order* TheOrder() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->order : nullptr;
}

// The box at the head of the line arrives at once.
void FinishHeadBox() {
  Order* order = TheOrder();
  if (Box* head = order ? order->getActiveBox() : nullptr) head->FinishToTime();
}

}  // namespace

void NextDelivery::Start() {
  if (Order* order = TheOrder()) order->nextDelivery = this;
  if (adsButton) adsButton->onClick.Add(this, &NextDelivery::InvokeAds);
  if (flashButton) flashButton->onClick.Add(this, &NextDelivery::InvokeFlash);
}

NextDelivery* NextDelivery::Open(bool isOpen) {
  if (canvasGroup) {
    canvasGroup->alpha = isOpen ? 1.f : 0.f;
    canvasGroup->interactable = isOpen;
    canvasGroup->blocksRaycasts = isOpen;
  }
  return this;
}

bool NextDelivery::isOpen() const { return canvasGroup && canvasGroup->alpha > 0.f; }

void NextDelivery::WriteTime(const Box* activeBox) {
  if (!activeBox) return;
  const int t = activeBox->getTime();
  if (timeTxt) timeTxt->text = std::to_string(t);
  if (energyText) energyText->text = std::to_string(GetNeedEnergy(t));
}

void NextDelivery::InvokeFlash() {
  Order* order = TheOrder();
  Box* head = order ? order->getActiveBox() : nullptr;
  if (!head) return;
  UIManager* ui = UIManager::Instance();
  if (ui && ui->energyController.SpendMoney(static_cast<float>(GetNeedEnergy(head->getTime())))) {
    head->FinishToTime();
    if (flashButton) flashButton->interactable = false;
  }
  // A short lock against a double tap paying twice.
  StartCoroutine([](NextDelivery* self) -> eng::Task {
    co_await eng::Wait(0.1);
    self->ActiveFlashButton();
  }(this));
}

void NextDelivery::ActiveFlashButton() {
  if (flashButton) flashButton->interactable = true;
}

void NextDelivery::InvokeAds() { ShowRewardedForDelivery(); }

bool NextDelivery::ShowRewardedForDelivery() {
  AdsController* ads = AdsController::Instance();
  if (!ads) return false;
  RewardTicket ticket = ads->ShowRewarded("", 1);
  if (!ads->rewardedController || !ads->rewardedController->canShowAds()) return false;
  // The ticket, not the service's shared flag: an ad closed early for another button never
  // finishes a delivery here, and this one ends without paying if closed early itself.
  StartCoroutine(RewardedController::WaitForReward(std::move(ticket), [] { FinishHeadBox(); }));
  return true;
}

eng::Task NextDelivery::WaitForReward(std::function<bool()> rewardEarned) {
  for (;;) {
    co_await eng::EndOfFrame();
    if (rewardEarned && rewardEarned()) break;
  }
  co_await eng::EndOfFrame();
  FinishHeadBox();
}

}  // namespace game
