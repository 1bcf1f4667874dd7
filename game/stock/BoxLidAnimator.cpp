/*
 * Moves amount_ towards the target set by SetTrigger and turns every flap to match; a new trigger
 * in mid-swing reverses from the current pose.
 */
#include "game/stock/BoxLidAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void BoxLidAnimator::SetTrigger(const std::string& trigger) {
  if (trigger == "Open")
    target_ = 1.f;
  else if (trigger == "Close")
    target_ = 0.f;
}

void BoxLidAnimator::Update() {
  if (amount_ == target_) return;
  // A 0.035 s frame with duration 0.35 moves a tenth of the way; zero duration finishes in one
  // frame.
  const float step = duration > 0.f ? world().time.deltaTime / duration : 1.f;
  amount_ =
      amount_ < target_ ? std::min(target_, amount_ + step) : std::max(target_, amount_ - step);
  Apply();
}

void BoxLidAnimator::Apply() {
  // Eased, so the flaps slow down as they come to rest.
  const float t = amount_ * amount_ * (3.f - 2.f * amount_);
  for (const Flap& f : flaps)
    if (f.hinge) f.hinge->SetLocalRotation(glm::slerp(f.closed, f.open, t));
}

}  // namespace game
