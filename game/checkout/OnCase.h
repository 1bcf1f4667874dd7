#pragma once
// The player's station behind the counter: tapped, the view moves to the checkout camera and
// the player takes the station; the leave button brings the player back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/pointing/Pointing.h"

namespace eng {
class CameraBrain;
class GameObject;
class VirtualCamera;
}  // namespace eng

namespace game {

class Case;
class TryOutLine;

class OnCase : public eng::ComponentT<OnCase>, public IOnCross, public IClickable, public IOutline {
 public:
  static constexpr const char* kTypeName = "OnCase";
  static constexpr float kLookGrace = 0.2f;
  static constexpr float kTakeTime = 2.f;  // from the tap to standing in the station
  static constexpr const char* kHint = "Tap  to start checkout";

  eng::Link<Case> myCase;
  eng::Link<eng::VirtualCamera> virtualCamera;
  eng::Link<eng::GameObject> playerOn;
  std::vector<eng::Link<TryOutLine>> outlines;  // collected among the children when empty
  bool onCross = false;
  eng::Ref<eng::CameraBrain> cameraBrain;  // found in the scene
  float rayDistance = 5.f;

  bool isOnCase() const { return isOnCase_; }
  // True from the tap until the player stands in the station.
  bool isTaking() const { return static_cast<bool>(taking_); }

  void OnCross(float distance) override;
  void OutCross() override;
  eng::Task CheckOutCross() override;
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;
  void OnClick(float distance) override;
  // The leave button.
  void OutCase();

  void Awake() override;
  void OnDisable() override;
  void OnCloned() override;

 private:
  eng::Task TakeStation();
  eng::Task Leave();
  void PlayerOnCase();
  bool isOnCase_ = false;
  eng::CoroutineId grace_;
  eng::CoroutineId taking_;
};

}  // namespace game
