#pragma once
// What a new shelf price costs in energy: prices near the top of the slider's range are paid
// for, the maximum itself most. The tiers are tuned in assets/price_energy.json.

namespace game {

struct PriceEnergyTiers {
  // The top share of the range whose prices cost energy; those below it are free.
  float paidTopShare = 0.1f;
  // A price in that share, below the maximum.
  int nearTopCost = 1;
  // The maximum itself.
  int atTopCost = 2;
};

// `maximum` is the slider's, so after the flash button it is the raised one.
int EnergyCostForPrice(float price, float maximum, const PriceEnergyTiers& tiers);

}  // namespace game
