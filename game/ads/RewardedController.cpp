#include "game/ads/RewardedController.h"

#include "engine/core/World.h"
#include "game/ads/AdsController.h"
#include "game/ads/ConnectController.h"
#include "game/data/Data.h"

namespace game {

void RewardedController::OnCloned() {
  rewardedAd_.reset();
  phase_ = Phase::offline;
  started_ = false;
  reloadWanted_ = false;
  retryAt_ = -1;
  canTakeReward = false;
}

void RewardedController::Start() {
  // A second ad controller removes itself at the end of its first frame: its loaders stay out.
  if (auto* owner = gameObject()->GetComponent<AdsController>();
      owner && AdsController::Instance() != owner)
    return;
  StartCoroutine(StartRoutine());
}

eng::Task RewardedController::StartRoutine() {
  rewardedAd_.reset();
  phase_ = Phase::offline;
  for (;;) {
    // The check blocks its frame for up to its timeout: only in a frame the player leaves alone.
    // With no address there is nothing to wait for.
    if (connect && connect->checks()) co_await eng::Until([this] { return connect->isQuiet(); });
    if (!connect || connect->IsInternetAvailable()) break;
    co_await eng::WaitRealtime(kOfflineRetrySeconds);
  }
  if (provider) {
    provider->SetPauseWhileShowing(true);
    provider->SetTestDeviceIds(testDeviceIds);
    provider->Initialize();
  }
  started_ = true;
  LoadAd();
}

void RewardedController::LoadAd() {
  rewardedAd_.reset();
  reloadWanted_ = false;
  retryAt_ = -1;
  phase_ = Phase::loading;
  const unsigned serial = ++loadSerial_;
  if (!provider) return;
  provider->Load(getRewardedID(), [self = eng::Ref<RewardedController>(this), serial](
                                      std::unique_ptr<RewardedAd> ad, const std::string& error) {
    RewardedController* me = self.get();
    if (!me || serial != me->loadSerial_) return;  // a newer load replaced this one
    if (!ad || !error.empty()) {
      me->retryAt_ = me->world().time.unscaledTime + kLoadRetrySeconds;
      return;
    }
    // Closed or failed to open: a fresh ad after every showing (in a later frame, so that the
    // ad is never destroyed inside one of its own callbacks).
    auto reload = [self] {
      if (RewardedController* c = self.get()) c->reloadWanted_ = true;
    };
    ad->onAdFullScreenContentClosed = reload;
    ad->onAdFullScreenContentFailed = reload;
    me->rewardedAd_ = std::move(ad);
    me->phase_ = Phase::holding;
  });
}

void RewardedController::Update() {
  if (!started_) return;
  if (reloadWanted_ ||
      (retryAt_ >= 0 && rewardedAd_ == nullptr && world().time.unscaledTime >= retryAt_))
    LoadAd();
}

RewardTicket RewardedController::ShowRewardedInterstitialAd(const std::string& _dataName,
                                                            int value) {
  dataName = _dataName;
  dataValue = value;
  canTakeReward = false;
  if (!rewardedAd_ || !rewardedAd_->CanShowAd()) return {};
  auto state = std::make_shared<RewardTicket::State>();
  state->dataName = _dataName;
  state->dataValue = value;
  const eng::Ref<RewardedController> self(this);
  auto settle = [self, state] {
    state->settled = true;
    if (RewardedController* c = self.get()) c->reloadWanted_ = true;
  };
  rewardedAd_->onAdFullScreenContentClosed = settle;
  rewardedAd_->onAdFullScreenContentFailed = settle;
  phase_ = Phase::showing;
  rewardedAd_->Show([self, state] {
    if (state->earned || state->settled) return;
    state->earned = true;
    if (RewardedController* c = self.get()) {
      c->canTakeReward = true;
      c->dataName = state->dataName;
      c->dataValue = state->dataValue;
      c->GiveReward();
    }
  });
  return RewardTicket(state);
}

void RewardedController::GiveReward() {
  // The callers that pass no name take their reward themselves; no key named "" is made.
  if (!dataName.empty() && dataName != "null") Data(dataName).SetValue(dataValue);
  dataValue = 0;
  dataName = "null";
}

eng::Task RewardedController::WaitForReward(RewardTicket ticket, std::function<void()> apply) {
  do {
    co_await eng::EndOfFrame();
  } while (!ticket.earned() && !ticket.settled());
  if (ticket.earned()) {
    co_await eng::EndOfFrame();
    if (apply) apply();
  }
}

}  // namespace game
