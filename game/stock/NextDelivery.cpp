/*
 * Displays the wait for the active box and lets the player pay energy to end it. Start registers
 * the panel with the order object and binds its buttons. WriteTime shows the remaining time and
 * its price, and InvokeFlash computes the price again from the active box's time at the moment of
 * the tap.
 */
#include "game/stock/NextDelivery.h"

#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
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

}  // namespace

void NextDelivery::Start() {
  if (Order* order = TheOrder()) order->nextDelivery = this;
  if (adsButton) adsButton->onClick.Add(this, &NextDelivery::InvokeAds);
  if (flashButton) flashButton->onClick.Add(this, &NextDelivery::InvokeFlash);
}

NextDelivery* NextDelivery::Open(bool isOpen) {
  if (canvasGroup) {
    // Visibility is done through the canvas group, leaving the object active; a hidden panel must
    // also stop blocking raycasts, or it would swallow touches meant for what lies behind it.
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
  // The box is finished only if the energy was actually spent; a failed payment changes neither
  // the box nor the button.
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
  // The rewarded-ad service (AdsController) is wired in here: ShowRewarded("", 1), then, when
  // its rewardedController canShowAds, StartCoroutine(WaitForReward(canTakeReward)). Until
  // then no ad is ever loaded, and the ads button does nothing, as with no ad loaded.
  return false;
}

eng::Task NextDelivery::WaitForReward(std::function<bool()> rewardEarned) {
  for (;;) {
    co_await eng::EndOfFrame();
    if (rewardEarned && rewardEarned()) break;
  }
  co_await eng::EndOfFrame();
  // The order is looked up after the wait, so the reward goes to whichever box is active by then.
  Order* order = TheOrder();
  if (Box* head = order ? order->getActiveBox() : nullptr) head->FinishToTime();
}

}  // namespace game
