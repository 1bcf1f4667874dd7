#pragma once
#include <cstdint>

namespace eng {

struct Time {
  double time = 0;          // game seconds, scaled, frozen at time scale 0
  double unscaledTime = 0;  // real seconds since the world started
  float deltaTime = 0;      // this frame's scaled step (the fixed step inside physics steps)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.f / 3.f;  // a long stall is not replayed as hundreds of steps
  int targetFrameRate = 60;
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace eng
