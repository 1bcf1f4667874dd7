#pragma once
#include <string>
#include <vector>

namespace content {

class AssetFile;

// The ad service's settings (assets/ads.json).
struct AdsSettings {
  // Where the online check connects: empty for no check (always online), else
  // "http://host[:port][/path]", "https://host[:port]" or "host:port".
  std::string onlineCheckAddress;
  float onlineCheckTimeout = 0.8f;  // seconds, at most 1
  std::string rewardedId = "house-rewarded";
  std::string garbageRewardedId = "house-box-remover";
  std::vector<std::string> testDeviceIds;
  float countdownSeconds = 5;  // how long the house ad runs before it pays
};

// False, naming the field, for a bad file; `out` is untouched then.
bool ReadAdsSettings(AssetFile& file, AdsSettings& out);

}  // namespace content
