/*
 * Turns stick values into body velocity and view rotation. Update samples the sticks, and
 * FixedUpdate applies the stored walking vector and look change to the physics body, the body's
 * yaw and the camera's pitch. Yaw and pitch are kept as plain angles; two helper objects hold the
 * matching target rotations, towards which body and view are blended. Start creates those helpers,
 * so the rotate methods and EqualWithPlayer need it to have run.
 */
#include "game/player/Movement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/CameraBrain.h"
#include "engine/ui/Joystick.h"
#include "game/core/UIManager.h"
#include "game/player/JoystickController.h"
#include "game/ui/SelectableUI.h"

namespace game {

eng::Quat YawRotation(float yawDegrees) {
  // A positive angle turns counter-clockwise about the up axis, hence the minus for a right turn.
  return glm::angleAxis(glm::radians(-yawDegrees), eng::kUp);
}
eng::Quat PitchRotation(float pitchDegrees) {
  return glm::angleAxis(glm::radians(-pitchDegrees), eng::kRight);
}
float YawOf(const eng::Quat& q) {
  const eng::Vec3 f = q * eng::kForward;
  // Forward (0, 0, -1) gives atan2(0, 1) = 0, and (1, 0, 0), facing right, gives 90; the result
  // lies within -180 to 180.
  return glm::degrees(std::atan2(f.x, -f.z));
}

namespace {
float Wrap360(float a) {
  // fmod keeps the sign, so -10 stays -10 here and becomes 350 below.
  a = std::fmod(a, 360.f);
  return a < 0 ? a + 360.f : a;
}
// Degrees per step at which the view and the body catch up with their references.
float Catch(float dt) { return std::min(1.f, 150.f * dt); }
}  // namespace

void Movement::Awake() {
  rb_ = gameObject()->GetComponent<eng::Rigidbody>();
  cameraBrain_ = world().FindObjectOfType<eng::CameraBrain>();
}

void Movement::CreateReferences() {
  rotateX_ = world().CreateObject("Rotate X reference");
  rotateY_ = world().CreateObject("Rotate Y reference");
  yaw_ = YawOf(gameObject()->rotation());
  pitch_ = 0;
  rotateY_->SetRotation(YawRotation(yaw_));
  rotateX_->SetRotation(PitchRotation(pitch_));
}

void Movement::Start() {
  CreateReferences();
  if (joystickController) {
    movementJoystick_ = joystickController->move;
    turnJoystick_ = joystickController->turn;
  }
  activeSpeed_ = movementSpeed_;
  if (movementJoystick_) movementJoystick_->isZeroWhenDrop = true;
  if (turnJoystick_) turnJoystick_->isZeroWhenDrop = true;
}

void Movement::OnDestroy() {
  eng::World& w = world();
  // The references are objects of their own in the world, so they are destroyed here by hand.
  if (rotateX_) w.Destroy(rotateX_);
  if (rotateY_) w.Destroy(rotateY_);
}

void Movement::Update() {
  const eng::Vec2 move = movementJoystick_ ? movementJoystick_->value() : eng::Vec2(0.f);
  const eng::Vec2 turn = turnJoystick_ ? turnJoystick_->value() : eng::Vec2(0.f);
  // Forward on the stick is the body's forward, which is local -Z.
  moveValue_ = {move.x * activeSpeed_, 0.f, -move.y * activeSpeed_};
  deltaPosition.CalculateTouch({turn.x * rotateSpeed, turn.y * rotateSpeed});
  velocity = glm::length(moveValue_);
}

bool Movement::canTurn() const {
  if (!cameraBrain_ || !frontCamera) return true;
  // Only while the main camera shows the player's own view: not during a blend, not while
  // another virtual camera is shown.
  if (cameraBrain_->IsBlending()) return false;
  const eng::GameObject* cam = cameraBrain_->gameObject();
  // q and -q are the same rotation, so the sign of the dot product is dropped; the limit allows
  // about 0.16 degrees of difference.
  return std::abs(glm::dot(frontCamera->rotation(), cam->rotation())) > 0.999999f;
}

void Movement::FixedUpdate() {
  if (rb_) {
    eng::Vec3 v = gameObject()->rotation() * moveValue_;
    v.y = rb_->velocity().y;  // gravity keeps the body on the floor
    rb_->SetVelocity(v);
  }
  if (turnJoystick_ && turnJoystick_->canMove() && canTurn()) {
    // Stick up is positive but pitch grows downwards, so the sign flips.
    RotateX(-deltaPosition.result.y);
    RotateY(deltaPosition.result.x);
  }
}

void Movement::RotateX(float swerve) {
  float e = Wrap360(pitch_ + swerve);
  // Looking up lives just under 360: from 0, a swerve of -60 wraps to 300 and is held at 315,
  // while +60 is held at 45.
  if (e > 270.f)
    e = std::clamp(e, 315.f, 360.f);
  else if (e < 90.f)
    e = std::clamp(e, 0.f, 45.f);
  // The upper clamp admits 360, which is stored as 0.
  pitch_ = Wrap360(e);
  rotateX_->SetRotation(PitchRotation(pitch_));
  if (frontCamera)
    frontCamera->SetLocalRotation(glm::slerp(frontCamera->localRotation(), rotateX_->rotation(),
                                             Catch(world().time.deltaTime)));
}

void Movement::RotateY(float swerve) {
  yaw_ += swerve;
  rotateY_->SetRotation(YawRotation(yaw_));
  // The share of the way covered is 150 times the time step, at most 1: a step of 0.004 s covers
  // 0.6 of it, 0.02 s all of it.
  gameObject()->SetRotation(
      glm::slerp(gameObject()->rotation(), rotateY_->rotation(), Catch(world().time.deltaTime)));
}

void Movement::EqualWithPlayer() {
  // Player::GoCase sets the body's rotation directly, so the yaw is read back from the body; a
  // stale yaw_ would swing it back on the next turn.
  yaw_ = YawOf(gameObject()->rotation());
  rotateY_->SetRotation(YawRotation(yaw_));
  rotateX_->SetRotation(gameObject()->rotation());
  pitch_ = 0;
  if (frontCamera) frontCamera->SetLocalRotation(eng::Identity());
  if (UIManager::HasInstance())
    if (auto* panel = UIManager::Instance()->selectableUI)
      panel->OpenDescription("You can use Joystick", 1.f);
}

}  // namespace game
