/*
 * Follows one touch through its phases, keeping its position, its movement since the last stored
 * point and its press time, and hands position and time to listeners. Began resets the press time,
 * and a canceled touch raises no event. With no touch, the last values stay readable.
 */
#include "game/input/TouchManager.h"

namespace game {

// Began leaves 0 and the first hold adds one frame, so at a steady frame rate this turns true on
// the second hold.
bool TouchManager::canMove() const { return isTouch_ && pressTime_ > world().time.deltaTime; }

eng::Vec3 TouchManager::getTouchPosition() {
  keepValue_ = result_.x;
  result_ = {-result_.y, result_.x, 0.f};
  return result_;
}

void TouchManager::UpdatePosition(eng::Vec3 p) {
  secondTouch_ = p;
  result_ = p - firstTouch_;
  firstTouch_ = p;
}

void TouchManager::Update() {
  const eng::Input* input = eng::Input::Of(world());
  isTouch_ = input && input->touchCount() > 0;
  if (!isTouch_) return;
  touch_ = input->GetTouch(0);
  const eng::Vec3 p{touch_.position.x, touch_.position.y, 0.f};
  switch (touch_.phase) {
    case eng::TouchPhase::Began: {
      pressTime_ = 0;
      UpdatePosition(p);
      onBeganHandler.Invoke(p, pressTime_);
      // A width of 1125 gives 562, so x = 562.5 already counts as right.
      const int middle = world().screenWidth / 2;  // in whole pixels
      isTouchedRightSide = touch_.position.x > static_cast<float>(middle);
      break;
    }
    case eng::TouchPhase::Moved:
    case eng::TouchPhase::Stationary:
      UpdatePosition(p);
      pressTime_ += world().time.deltaTime;
      onHoldHandler.Invoke(p, pressTime_);
      break;
    case eng::TouchPhase::Ended:
      onEndHandler.Invoke(p, pressTime_);
      break;
    case eng::TouchPhase::Canceled:
      break;
  }
}

}  // namespace game
