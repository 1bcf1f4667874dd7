#pragma once
#include "engine/core/Math.h"

namespace game {

// Turns a stream of 2D values into the change since the previous one.
struct DeltaPosition {
 private:
  eng::Vec2 secondTouch{0.f};

 public:
  eng::Vec2 result{0.f};

 private:
  eng::Vec2 firstTouch{0.f};

 public:
  void CalculateTouch(eng::Vec2 pos) {
    secondTouch = pos;
    result = pos - firstTouch;
    firstTouch = pos;
  }
};

}  // namespace game
