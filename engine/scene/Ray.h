#pragma once
#include "engine/core/Math.h"

namespace eng {

// A half-line in world units; `direction` is normalised by whoever makes it.
struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{kForward};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
