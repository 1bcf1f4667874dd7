// Automation commands about rewarded ads: the house ad on screen and the bank's two buttons.
#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsController.h"
#include "game/ads/HouseAd.h"
#include "game/data/JsonRecord.h"
#include "game/stock/Bank.h"

namespace app {

using Json = Automation::Json;

namespace {

// The name the UI knows the button by; "close" clicks it through this name, so the two must match.
constexpr const char* kCloseButton = "HouseAdCloseButton";

// Null in a scene without the panel, so callers test the result before using it.
game::HouseAd* Panel(const eng::World& w) { return w.FindObjectOfType<game::HouseAd>(true); }

const char* PhaseName(game::RewardedController::Phase p) {
  switch (p) {
    case game::RewardedController::Phase::offline:
      return "offline";
    case game::RewardedController::Phase::loading:
      return "loading";
    case game::RewardedController::Phase::holding:
      return "loaded";
    case game::RewardedController::Phase::showing:
      return "showing";
  }
  // Reached only by a value outside the enum; the cases above cover the listed phases.
  return "offline";
}

}  // namespace

void Automation::RegisterAds() {
  static constexpr NamedCommand kCommands[] = {{"ad", &Automation::Ad},
                                               {"bank", &Automation::Bank}};
  Register(kCommands);
}

Json Automation::AdState() {
  const game::HouseAd* ad = Panel(app_.world());
  // The three fields are present even without a panel, as false, 0 and false, so "state" and "ad"
  // have the same shape in every scene. "rewarded" is reported only while the ad is showing, so a
  // reward from an ad that has closed does not linger here.
  Json j = Json::object();
  j["showing"] = ad && ad->isShowing();
  j["secondsLeft"] = game::FloatForJson(ad ? ad->secondsLeft() : 0.f);
  j["rewarded"] = ad && ad->isShowing() && ad->rewarded();
  return j;
}

bool Automation::Ad(const Json& c, Json& r, std::string& e) {
  // With no "action" the command only reports.
  std::string action = "status";
  if (c.contains("action") && !String(c, "action", action, e)) return false;
  eng::World& w = app_.world();
  game::HouseAd* ad = Panel(w);
  if (action == "watch" || action == "close") {
    // Both actions need an ad on screen; without one they fail before any time passes.
    if (!ad || !ad->isShowing()) {
      e = "no ad is showing";
      return false;
    }
    if (action == "close") {
      // The close button as a tap presses it.
      if (!app_.ui().Click(kCloseButton, &e)) return false;
    } else {
      // Plays until the countdown has paid and the ad has closed itself.
      const double limit = ad->countdownSeconds + ad->closeAfterRewardSeconds + 1.0;
      // Steps in sixtieths of a second and stops as soon as the ad closes. The limit ends the loop
      // if the ad stays open: a countdown of 5 s and a closing delay of 2 s give at most about 8 s
      // of game time. Reaching the limit is not an error, and "showing" in the reply then stays
      // true.
      for (double t = 0; ad->isShowing() && t < limit; t += 1.0 / 60.0) app_.Step(1.0 / 60.0);
    }
  } else if (action != "status") {
    e = "\"action\" must be \"status\", \"watch\" or \"close\"";
    return false;
  }
  // Read after the action, so the reply describes the result. The fields are copied to the top
  // level beside "ok" instead of being nested as they are in "state".
  const Json state = AdState();
  for (auto it = state.begin(); it != state.end(); ++it) r[it.key()] = it.value();
  // The loaders exist once the game scene made the service; asking must not make one.
  if (game::AdsController::HasInstance()) {
    const game::AdsController* ads = game::AdsController::Instance();
    // "none" means the service has no such controller, which differs from "offline", a phase of a
    // controller that exists.
    r["general"] = ads->rewardedController ? PhaseName(ads->rewardedController->phase()) : "none";
    r["garbage"] = ads->rewardedGarbageController
                       ? PhaseName(ads->rewardedGarbageController->phase())
                       : "none";
  }
  return true;
}

bool Automation::Bank(const Json& c, Json& r, std::string& e) {
  std::string take;
  if (!String(c, "take", take, e)) return false;
  // Checked before the bank is looked up, so a wrong value gets the same message in every scene.
  if (take != "money" && take != "energy") {
    e = "\"take\" must be \"money\" or \"energy\"";
    return false;
  }
  game::Bank* bank = app_.world().FindObjectOfType<game::Bank>(true);
  if (!bank) {
    e = "there is no bank in this scene";
    return false;
  }
  if (take == "money")
    bank->TakeMoneyWithAds();
  else
    bank->TakeEnergyWithAds();
  const Json state = AdState();
  // Tells whether an ad is on screen after the button's action, not whether anything was paid out.
  // The reward depends on the ad, which "ad" with "watch" can play through.
  r["shown"] = state["showing"];
  return true;
}

}  // namespace app
