#pragma once
// A rewarded-ad loader: keeps one ad loaded once the device is online, shows it on request
// and says when the viewer has earned the reward.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Link.h"
#include "game/ads/RewardedAd.h"

namespace game {

class ConnectController;

// What one showing came to, held by the wait that asked for it. Only the wait holding the
// ticket of a showing can collect its reward: an ad closed early leaves its ticket unearned
// whatever later ads pay.
class RewardTicket {
 public:
  RewardTicket() = default;  // nothing was shown: settled, never earned
  bool valid() const { return state_ != nullptr; }
  bool earned() const { return state_ && state_->earned; }
  // The ad closed or failed (or was never shown): nothing more will happen to this ticket.
  bool settled() const { return !state_ || state_->settled; }

 private:
  friend class RewardedController;
  struct State {
    std::string dataName;
    int dataValue = 0;
    bool earned = false;
    bool settled = false;
  };
  explicit RewardTicket(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

class RewardedController : public eng::ComponentT<RewardedController> {
 public:
  static constexpr const char* kTypeName = "RewardedController";
  // Between online checks while offline, and before loading again after a failed load (a
  // service that fails at once would otherwise be asked every frame).
  static constexpr double kOfflineRetrySeconds = 5.0;
  static constexpr double kLoadRetrySeconds = 1.0;

  enum class Phase { offline, loading, holding, showing };

  // False from a show request until the viewer earned that ad's reward, then true.
  bool canTakeReward = false;
  std::string dataName = "null";  // the stored value written when the reward is earned
  int dataValue = 0;

  // Set by the scene: the advertising service, the ad unit and the test devices (settings),
  // and the online check.
  std::shared_ptr<RewardedAdProvider> provider;
  std::string rewardedId;
  std::vector<std::string> testDeviceIds;
  eng::Link<ConnectController> connect;

  // An ad is loaded.
  bool canShowAds() const { return rewardedAd_ != nullptr; }
  Phase phase() const { return phase_; }
  virtual std::string getRewardedID() const { return rewardedId; }

  // Shows the loaded ad if the service can; the ticket tells its waiting caller what became of
  // it (an empty ticket when nothing was shown).
  RewardTicket ShowRewardedInterstitialAd(const std::string& _dataName, int value);
  // Stores `dataValue` under `dataName` (an empty name stores nothing), then clears both.
  void GiveReward();
  void LoadAd();

  // The caller's wait: reads the ticket once a frame at the end of the frame; at the end of
  // the frame after the first read that finds the reward earned, runs `apply`. Ends without
  // applying when the ad closed without earning it.
  static eng::Task WaitForReward(RewardTicket ticket, std::function<void()> apply);

  void Start() override;
  void Update() override;
  void OnCloned() override;

 private:
  eng::Task StartRoutine();
  std::shared_ptr<RewardedAd> rewardedAd_;  // shared only so that the component copies
  Phase phase_ = Phase::offline;
  bool started_ = false;
  bool reloadWanted_ = false;
  double retryAt_ = -1;  // unscaled time of a retry after a failed load; < 0: none
  unsigned loadSerial_ = 0;
};

// The loader of the box remover's ads: the same, for its own ad unit.
class RewardedGarbageController
    : public eng::ComponentT<RewardedGarbageController, RewardedController> {
 public:
  static constexpr const char* kTypeName = "RewardedGarbageController";
  std::string garbageRewardedId;
  std::string getRewardedID() const override { return garbageRewardedId; }
};

}  // namespace game
