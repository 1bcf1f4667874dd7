#pragma once
#include <string>

#include "content/ads/AdsAsset.h"
#include "game/shelves/PriceEnergy.h"
#include "game/ui/UIScaler.h"

namespace content {

class AssetFile;

// What a designer tunes for the two scenes, read from assets/ at start-up.
struct WalletConfig {
  float activeValue = 0;
  bool isDecimal = false;
};

struct SceneConfig {
  WalletConfig money;
  WalletConfig energy;
  game::UIScalerSO scaler;
  game::PriceEnergyTiers priceEnergy;
  AdsSettings ads;
};

// Also reads assets/ads.json.
bool LoadSceneConfig(SceneConfig& config, std::string* error);
// The same from files already read (assets/wallets.json, assets/interface_scaling.json,
// assets/price_energy.json).
bool ReadSceneConfig(AssetFile& wallets, AssetFile& scaling, AssetFile& priceEnergy,
                     SceneConfig& config, std::string* error);

}  // namespace content
