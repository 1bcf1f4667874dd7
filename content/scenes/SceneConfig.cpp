/*
 * Reads the scene settings from JSON assets into one SceneConfig, stopping at the first file with
 * an error. LoadSceneConfig opens the files and adds the ads settings; ReadSceneConfig does the
 * rest on files its caller has already opened.
 */
#include "content/scenes/SceneConfig.h"

#include "content/AssetFile.h"
#include "content/shelves/PriceEnergyAsset.h"

namespace content {

// On false, config may be partly filled, as earlier sections are written before later ones are
// checked. `error` must not be null.
bool LoadSceneConfig(SceneConfig& config, std::string* error) {
  AssetFile wallets("wallets.json");
  AssetFile scaling("interface_scaling.json");
  AssetFile priceEnergy("price_energy.json");
  if (!ReadSceneConfig(wallets, scaling, priceEnergy, config, error)) return false;
  AssetFile ads("ads.json");
  if (!ReadAdsSettings(ads, config.ads)) {
    *error = ads.error();
    return false;
  }
  return true;
}

bool ReadSceneConfig(AssetFile& wallets, AssetFile& scaling, AssetFile& priceEnergy,
                     SceneConfig& config, std::string* error) {
  // Each pair holds a pointer into config, so the loop writes straight to it, under keys such as
  // "money.activeValue".
  for (auto [key, wallet] :
       {std::pair{"money", &config.money}, std::pair{"energy", &config.energy}}) {
    wallet->activeValue = wallets.Number(std::string(key) + ".activeValue", 0, 1e9);
    wallet->isDecimal = wallets.Bool(std::string(key) + ".isDecimal");
  }
  // One check after the loop covers all four wallet fields.
  if (!wallets.ok()) {
    *error = wallets.error();
    return false;
  }
  config.scaler.offset = scaling.Number("offset", -1, 0.49);
  if (!scaling.ok()) {
    *error = scaling.error();
    return false;
  }
  if (!ReadPriceEnergyTiers(priceEnergy, config.priceEnergy)) {
    *error = priceEnergy.error();
    return false;
  }
  return true;
}

}  // namespace content
