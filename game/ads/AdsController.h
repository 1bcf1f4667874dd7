#pragma once
// The shared ad service of the whole run: its two loaders and the requests callers make.
#include <string>

#include "engine/core/Link.h"
#include "game/ads/RewardedController.h"
#include "game/core/Singleton.h"

namespace game {

class AdsController : public eng::ComponentT<AdsController, Singleton<AdsController>> {
 public:
  static constexpr const char* kTypeName = "AdsController";

  eng::Link<RewardedGarbageController> rewardedGarbageController;
  eng::Link<RewardedController> rewardedController;

  // Shows a rewarded ad of the general loader; the ticket is what the caller waits on.
  RewardTicket ShowRewarded(const std::string& dataName, int value);
  // The same with the box remover's loader.
  RewardTicket ShowRewardedGarbage(const std::string& dataName, int value);

 protected:
  // The first copy stays for the whole run, over scene changes; a later one removes itself.
  // A controller without loaders (one made on demand) gets bare ones, which stay without ads
  // until a scene gives them a service.
  void Register() override;
};

}  // namespace game
