/*
 * Slides an object to a target frame by frame in a coroutine, whose id in glide_ also tells
 * whether it is moving. Move stops the previous glide first, so two never pull the object at once.
 */
#include "game/checkout/Dollar.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void Dollar::Move(const eng::Vec3& target, float speed, bool willDelete) {
  StopCoroutine(glide_);
  glide_ = StartCoroutine(Glide(target, speed, willDelete));
}

bool Dollar::isMoving() const {
  return glide_ && gameObject()->world() && gameObject()->world()->scheduler().IsRunning(glide_);
}

eng::Task Dollar::Glide(eng::Vec3 target, float speed, bool willDelete) {
  const eng::Time& time = world().time;
  for (float t = 0.f; t < kMoveTime;) {
    const eng::Vec3 from = gameObject()->position();
    const eng::Vec3 d = target - from;
    const float len = glm::length(d);
    const float step = speed * time.deltaTime;
    // A step that would overshoot lands on the target: 0.3 units left with a step of 0.5 ends
    // exactly there.
    gameObject()->SetPosition(len <= step || len == 0.f ? target : from + d / len * step);
    co_await eng::NextFrame();
    t += time.deltaTime;
  }
  glide_ = {};
  if (willDelete) world().Destroy(gameObject());
}

}  // namespace game
