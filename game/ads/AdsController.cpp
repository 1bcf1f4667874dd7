/*
 * Keeps the run's ad loaders alive across scenes and forwards ad requests to them. Register claims
 * the singleton and fills in whichever loader is not linked yet; the Show methods then only pass
 * the call on, and give back an empty ticket while their loader is missing.
 */
#include "game/ads/AdsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void AdsController::Register() {
  Singleton<AdsController>::Register();
  // A later copy stops here, so it is neither kept across scenes nor given loaders.
  if (AdsController::Instance() != this) return;
  world().DontDestroyOnLoad(gameObject());
  if (!rewardedController) {
    // The garbage loader is a RewardedController too: the general one is the one that is not.
    for (RewardedController* c : gameObject()->GetComponents<RewardedController>())
      if (!dynamic_cast<RewardedGarbageController*>(c)) {
        rewardedController = c;
        break;
      }
    // Also reached when the object holds only a garbage loader, which must not double as the
    // general one.
    if (!rewardedController) rewardedController = gameObject()->AddComponent<RewardedController>();
  }
  if (!rewardedGarbageController)
    rewardedGarbageController = gameObject()->GetComponent<RewardedGarbageController>();
  if (!rewardedGarbageController)
    rewardedGarbageController = gameObject()->AddComponent<RewardedGarbageController>();
}

RewardTicket AdsController::ShowRewarded(const std::string& dataName, int value) {
  if (!rewardedController) return {};
  return rewardedController->ShowRewardedInterstitialAd(dataName, value);
}

RewardTicket AdsController::ShowRewardedGarbage(const std::string& dataName, int value) {
  if (!rewardedGarbageController) return {};
  return rewardedGarbageController->ShowRewardedInterstitialAd(dataName, value);
}

}  // namespace game
