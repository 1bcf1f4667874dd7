#pragma once
// The bank page of the ordering screen: both wallets topped up by watching rewarded ads.
#include <functional>

#include "engine/core/Component.h"

namespace game {

class Bank : public eng::ComponentT<Bank> {
 public:
  static constexpr const char* kTypeName = "Bank";
  static constexpr int kMoneyReward = 100;
  static constexpr int kEnergyReward = 10;

  // The money button: an ad watched to the end adds 100 money.
  void TakeMoneyWithAds();
  // The energy button: an ad watched to the end adds 10 energy.
  void TakeEnergyWithAds();

 private:
  void TakeWithAds(std::function<void()> reward);
};

}  // namespace game
