#pragma once
// A scripted advertising service: the test decides when loads answer and what a showing does.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/RewardedAd.h"

namespace testing_support {

class ScriptedAd : public game::RewardedAd {
 public:
  bool CanShowAd() const override { return !shown; }
  void Show(std::function<void()> onReward) override {
    shown = true;
    reward = std::move(onReward);
  }
  // What the viewer does.
  void Earn() {
    if (reward) reward();
  }
  void Close() {
    if (onAdFullScreenContentClosed) onAdFullScreenContentClosed();
  }
  void FailToShow() {
    if (onAdFullScreenContentFailed) onAdFullScreenContentFailed();
  }
  bool shown = false;
  std::function<void()> reward;
};

class ScriptedProvider : public game::RewardedAdProvider {
 public:
  void SetPauseWhileShowing(bool p) override { pauseWhileShowing = p; }
  void SetTestDeviceIds(const std::vector<std::string>& ids) override { testDevices = ids; }
  void Initialize() override { ++initialized; }
  void Load(const std::string& unitId, LoadDone done) override {
    units.push_back(unitId);
    pending.push_back({unitId, std::move(done)});
    if (answerAtOnce) AnswerLoad();
  }
  // Answers the oldest open request with a fresh ad (or a failure); returns the ad.
  ScriptedAd* AnswerLoad(bool fail = false) {
    if (pending.empty()) return nullptr;
    auto [unit, done] = std::move(pending.front());
    pending.erase(pending.begin());
    if (fail) {
      done(nullptr, "no fill");
      return nullptr;
    }
    auto ad = std::make_unique<ScriptedAd>();
    ScriptedAd* raw = ad.get();
    latest[unit] = raw;
    done(std::move(ad), {});
    return raw;
  }

  bool answerAtOnce = true;
  bool pauseWhileShowing = false;
  int initialized = 0;
  std::vector<std::string> testDevices;
  std::vector<std::string> units;
  std::vector<std::pair<std::string, LoadDone>> pending;
  // The ad most recently handed out for each unit (owned by its loader).
  std::map<std::string, ScriptedAd*> latest;
};

}  // namespace testing_support
