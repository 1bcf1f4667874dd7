/*
 * Reads the ad settings field by field into a local copy and hands it over only if the file object
 * has recorded no failure by the end.
 */
#include "content/ads/AdsAsset.h"

#include "content/AssetFile.h"
#include "engine/platform/OnlineCheck.h"

namespace content {

bool ReadAdsSettings(AssetFile& file, AdsSettings& out) {
  AdsSettings s;
  s.onlineCheckAddress = file.String("onlineCheckAddress", /*allowEmpty=*/true);
  // An empty address is valid and skips the parser, which only judges the text here.
  if (file.ok() && !s.onlineCheckAddress.empty()) {
    std::string why;
    if (!eng::net::ParseNetAddress(s.onlineCheckAddress, &why))
      file.Fail("onlineCheckAddress", why);
  }
  s.onlineCheckTimeout = file.Number("onlineCheckTimeout", 0.05, 1);
  s.rewardedId = file.String("rewardedId");
  s.garbageRewardedId = file.String("garbageRewardedId");
  if (const auto* ids = file.Find("testDeviceIds"); !ids || !ids->is_array()) {
    file.Fail("testDeviceIds", "must be a list of texts");
  } else {
    // The first bad entry ends the loop, while an empty list passes.
    for (const auto& id : *ids) {
      if (!id.is_string() || id.get<std::string>().empty()) {
        file.Fail("testDeviceIds", "must hold only texts that are not empty");
        break;
      }
      s.testDeviceIds.push_back(id.get<std::string>());
    }
  }
  s.countdownSeconds = file.Number("countdownSeconds", 1, 60);
  if (!file.ok()) return false;
  out = std::move(s);
  return true;
}

}  // namespace content
