#pragma once
#include "game/shelves/PriceEnergy.h"

namespace content {

class AssetFile;

// The energy a price costs near the top of the slider's range, from assets/price_energy.json:
// `paidTopShare` (0 to 1), `nearTopCost` and `atTopCost` (whole numbers, the maximum never
// cheaper than the prices below it). False, with the file's error naming the field, when it is
// bad; `out` is then left as it was.
bool ReadPriceEnergyTiers(AssetFile& file, game::PriceEnergyTiers& out);

}  // namespace content
