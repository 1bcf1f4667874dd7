#pragma once
// The countdown panel: the seconds left for the first box on its way, and two ways to make it
// arrive at once: energy (the flash button) or a rewarded advertisement (the ads button).
#include <functional>

#include "engine/core/Component.h"

namespace eng::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace eng::ui

namespace game {

class Box;

class NextDelivery : public eng::ComponentT<NextDelivery> {
 public:
  static constexpr const char* kTypeName = "NextDelivery";

  eng::Link<eng::ui::CanvasGroup> canvasGroup;
  eng::Link<eng::ui::Text> energyText;
  eng::Link<eng::ui::Button> adsButton;
  eng::Link<eng::ui::Button> flashButton;
  eng::Link<eng::ui::Text> timeTxt;

  NextDelivery* Open(bool isOpen);
  void WriteTime(const Box* activeBox);
  static int GetNeedEnergy(int _time) { return _time / 10 + 1; }
  bool isOpen() const;

  void InvokeFlash();
  void ActiveFlashButton();
  void InvokeAds();

  // Waits for an ad's reward: read once a frame at its end; the frame after it first reads
  // true, the box then first in line arrives. No time limit.
  eng::Task WaitForReward(std::function<bool()> rewardEarned);

  void Start() override;

 private:
  // Shows a rewarded ad for this panel and starts WaitForReward on its reward flag; false when
  // no ad can be shown. The ad service is wired in here.
  bool ShowRewardedForDelivery();
};

}  // namespace game
