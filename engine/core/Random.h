#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace eng {

// The one random source behind every draw of the game; same seed, same game.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }

  // Integer in [min, max); min when the range is empty.
  int Range(int min, int max);
  // Real in [min, max] (both ends included).
  float Range(float min, float max);
  float Value();  // [0, 1]
  Vec3 InsideUnitSphere();
  std::uint32_t NextU32() { return static_cast<std::uint32_t>(gen_()); }

 private:
  std::mt19937 gen_;
};

}  // namespace eng
