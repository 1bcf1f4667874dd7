#pragma once
// The advertising service as the game sees it. A provider loads rewarded ads for an ad unit;
// an ad, once loaded, can be shown once and reports what became of it. The game relies on
// nothing else: loaded or not, can be shown or not, the reward, closed, failed to show.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  // False once it was shown (an ad shows once), or when the service says it cannot be shown.
  virtual bool CanShowAd() const = 0;
  // Covers the screen. `onReward` runs when the viewer has earned the reward; then, or when the
  // viewer leaves early, the closed handler runs. A showing that cannot start runs the failed
  // handler instead. Every callback comes on the main thread; the failed one may come inside
  // Show itself.
  virtual void Show(std::function<void()> onReward) = 0;
  // The loader's reload handlers.
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void()> onAdFullScreenContentFailed;
};

class RewardedAdProvider {
 public:
  using LoadDone = std::function<void(std::unique_ptr<RewardedAd> ad, const std::string& error)>;
  virtual ~RewardedAdProvider() = default;
  // Whether the game is paused while an ad covers it (on services where that applies).
  virtual void SetPauseWhileShowing(bool pause) = 0;
  virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
  // Starts the service; the game does not wait for it.
  virtual void Initialize() = 0;
  // Requests an ad for the unit; `done` gets the ad, or none and a reason. It may run inside
  // Load (an ad at hand) or later, on the main thread.
  virtual void Load(const std::string& unitId, LoadDone done) = 0;
};

}  // namespace game
