/*
 * Reads the price energy tiers and checks them, both field by field and against each other.
 */
#include "content/shelves/PriceEnergyAsset.h"

#include <string>

#include "content/AssetFile.h"

namespace content {

bool ReadPriceEnergyTiers(AssetFile& file, game::PriceEnergyTiers& out) {
  // Filled locally so that a failure leaves `out` untouched.
  game::PriceEnergyTiers tiers;
  tiers.paidTopShare = file.Number("paidTopShare", 0, 1);
  tiers.nearTopCost = file.Integer("nearTopCost", 0, 1000);
  tiers.atTopCost = file.Integer("atTopCost", 0, 1000);
  // Compared only once the single fields have passed. Equal costs are accepted: 5 and 5 pass,
  // while 5 near the top and 4 at it fail.
  if (file.ok() && tiers.atTopCost < tiers.nearTopCost)
    file.Fail("atTopCost", "must not be below nearTopCost (" + std::to_string(tiers.nearTopCost) +
                               "), not " + std::to_string(tiers.atTopCost));
  // Catches both a bad field and the failure recorded just above.
  if (!file.ok()) return false;
  out = tiers;
  return true;
}

}  // namespace content
