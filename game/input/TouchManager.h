#pragma once
#include "engine/core/Math.h"
#include "engine/core/Multicast.h"
#include "engine/input/Input.h"
#include "game/core/Singleton.h"

namespace game {

// Listeners get the touch's screen position in pixels (z = 0) and how long it has been held.
using TouchHandler = eng::Multicast<eng::Vec3, float>;

// Where raw touches enter the game: the first finger on the screen becomes began, hold and
// end events, once per frame.
class TouchManager : public eng::ComponentT<TouchManager, Singleton<TouchManager>> {
 public:
  static constexpr const char* kTypeName = "TouchManager";

  TouchHandler onBeganHandler;
  TouchHandler onHoldHandler;
  TouchHandler onEndHandler;

  const eng::Touch& touch() const { return touch_; }
  float pressTime() const { return pressTime_; }
  bool isTouch() const { return isTouch_; }
  bool canMove() const;
  // The last movement turned a quarter turn counter-clockwise; each read turns it once more.
  eng::Vec3 getTouchPosition();
  bool isTouchedRightSide = false;

  void Update() override;

  TouchManager() = default;
  TouchManager(const TouchManager& o) : ComponentT(o) {}  // listeners belong to live objects

 private:
  void UpdatePosition(eng::Vec3 p);

  eng::Touch touch_;
  float pressTime_ = 0;
  bool isTouch_ = false;
  eng::Vec3 secondTouch_{0.f};
  eng::Vec3 result_{0.f};
  eng::Vec3 firstTouch_{0.f};
  float keepValue_ = 0;
};

}  // namespace game
