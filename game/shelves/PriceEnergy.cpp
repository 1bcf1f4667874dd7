/*
 * Charges energy by price tier: with a maximum of 200 and the default tiers, 180 is free, 181
 * costs 1 and 200 costs 2.
 */
#include "game/shelves/PriceEnergy.h"

namespace game {

int EnergyCostForPrice(float price, float maximum, const PriceEnergyTiers& tiers) {
  if (price == maximum) return tiers.atTopCost;
  return price <= maximum - maximum * tiers.paidTopShare ? 0 : tiers.nearTopCost;
}

}  // namespace game
