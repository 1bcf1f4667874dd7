#pragma once
// Poses a segmented person from its animation controller: the walk blended by "Speed" (standing
// still breathes and sways), reaching for a product ("TakeProduct"), holding out the card or the
// cash ("GiveMoney", until "Idle"). The controller keeps the time and fires the clip events; the
// rig only turns the joints, once a frame, with a few sines and no allocation.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

class CharacterRig : public eng::ComponentT<CharacterRig> {
 public:
  static constexpr const char* kTypeName = "CharacterRig";

  // Each joint is an object whose origin is the pivot and whose rest pose is no rotation, with
  // the limb hanging down (-Y) and the body facing -Z.
  enum Joint {
    Hips,
    Spine,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
    kJointCount
  };

  // Angles in degrees about the joint's own X (pitch), Y (yaw) and Z (roll), applied yaw, pitch,
  // roll. Positive pitch swings a hanging limb forward and leans the spine back.
  struct Pose {
    std::array<eng::Vec3, kJointCount> angles{};
    eng::Vec3 hipsOffset{0.f};  // from the hips' rest position
  };

  // What the pose is made from: one frame's worth of the rig's inputs.
  struct Drive {
    float speed = 0.f;     // smoothed walking speed, units per second
    float phase = 0.f;     // walk cycle, radians
    float idleTime = 0.f;  // seconds, for breathing and sway
    float take = -1.f;     // seconds into "TakeProduct", or negative when not playing it
    float give = 0.f;      // 0 to 1: the hand held out with the money
    bool carryingBag = false;
  };

  eng::Link<eng::Animator> animator;  // the character's own when not set
  std::array<eng::Link<eng::GameObject>, kJointCount> joints{};
  eng::Link<eng::GameObject> bag;  // in the left hand once shown: that arm swings less
  eng::Vec3 hipsRest{0.f, 0.9f, 0.f};
  float cycleLength = 1.4f;     // units walked in one cycle of two steps
  float fullSwingSpeed = 1.4f;  // the speed at which arms and legs swing their full arc
  float stoop = 0.f;            // degrees the upper body leans forward (older people)
  float takeLength = 1.6f;      // the take clip: reach, grab at its event, bring the arm down

  // The pose for one drive (no state): what LateUpdate applies.
  Pose Evaluate(const Drive& d) const;
  const Drive& drive() const { return drive_; }

  void Awake() override;
  void OnCloned() override;
  void LateUpdate() override;

 private:
  void Apply(const Pose& p);
  Drive drive_;
  bool posed_ = false;
  float seed_ = 0.f;  // sets people apart: breathing and sway out of step
};

}  // namespace game
