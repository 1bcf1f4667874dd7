#pragma once
// The three small interfaces through which world objects react to being looked at and tapped.
// The pointing ray (FrontObjectDetector) and the tap ray (SelectDetector) find them among the
// components of the object they hit.
#include "engine/core/Coroutine.h"

namespace game {

// Reacts to being looked at. `distance`: from the ray's origin to the hit point.
class IOnCross {
 public:
  virtual ~IOnCross() = default;
  virtual void OnCross(float distance) = 0;
  virtual void OutCross() = 0;
  // Waits the object's grace time, then OutCross().
  virtual eng::Task CheckOutCross() = 0;
};

// Reacts to a tap.
class IClickable {
 public:
  virtual ~IClickable() = default;
  virtual void OnClick(float distance) = 0;
};

// Can be outlined: positive where it can be used with what the player does or holds.
class IOutline {
 public:
  virtual ~IOutline() = default;
  virtual void OpenOutline(bool isPositive) = 0;
  virtual void CloseOutline() = 0;
};

}  // namespace game
