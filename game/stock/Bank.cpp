#include "game/stock/Bank.h"

#include "game/ads/AdsController.h"
#include "game/core/UIManager.h"

namespace game {

void Bank::TakeMoneyWithAds() {
  TakeWithAds([] {
    UIManager::Instance()->moneyController.AddMoneyTotal(static_cast<float>(kMoneyReward));
  });
}

void Bank::TakeEnergyWithAds() {
  TakeWithAds([] {
    UIManager::Instance()->energyController.AddMoneyTotal(static_cast<float>(kEnergyReward));
  });
}

void Bank::TakeWithAds(std::function<void()> reward) {
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  // The reward is applied by this wait, not through a stored value: no name, value 1.
  RewardTicket ticket = ads->ShowRewarded("", 1);
  if (!ads->rewardedController || !ads->rewardedController->canShowAds()) return;
  StartCoroutine(RewardedController::WaitForReward(std::move(ticket), std::move(reward)));
}

}  // namespace game
