#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/input/DeltaPosition.h"

namespace eng {
class Rigidbody;
class CameraBrain;
class GameObject;
namespace ui {
class Joystick;
}
}  // namespace eng

namespace game {

class JoystickController;

// Walks the player's body with the walking stick and turns body and view with the turning
// stick, which works like a small touch pad: the view turns by how far the stick's value
// changed since the previous frame.
//
// Angles follow the game's convention: a positive yaw turns right, a positive pitch looks down;
// pitch is kept within 45 degrees up (315) and 45 degrees down (45).
class Movement : public eng::ComponentT<Movement> {
 public:
  static constexpr const char* kTypeName = "Movement";

  eng::Link<JoystickController> joystickController;
  eng::Link<eng::GameObject> frontCamera;  // the view; a child of the body
  float rotateSpeed = 150;                 // degrees per full stick range
  float velocity = 0;                      // length of the walking vector
  DeltaPosition deltaPosition;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Lines the references and the view up with the body, after the player comes back from a
  // fixed view (the checkout).
  void EqualWithPlayer();
  void RotateX(float swerve);
  void RotateY(float swerve);

  float movementSpeed() const { return movementSpeed_; }
  eng::Vec3 moveValue() const { return moveValue_; }
  float pitch() const { return pitch_; }  // 0..360, positive looks down
  float yaw() const { return yaw_; }      // degrees, positive turns right
  bool canTurn() const;                   // the view is live (no other camera, no blend)

 private:
  void CreateReferences();

  eng::Rigidbody* rb_ = nullptr;
  eng::ui::Joystick* movementJoystick_ = nullptr;
  eng::ui::Joystick* turnJoystick_ = nullptr;
  float movementSpeed_ = 5;
  eng::CameraBrain* cameraBrain_ = nullptr;
  eng::Vec3 moveValue_{0.f};
  float activeSpeed_ = 0;
  eng::GameObject* rotateY_ = nullptr;
  eng::GameObject* rotateX_ = nullptr;
  float pitch_ = 0;
  float yaw_ = 0;
};

// The rotation of a yaw (positive: right) and a pitch (positive: down), in degrees.
eng::Quat YawRotation(float yawDegrees);
eng::Quat PitchRotation(float pitchDegrees);
// The yaw of a rotation about the up axis, in the same convention.
float YawOf(const eng::Quat& q);

}  // namespace game
