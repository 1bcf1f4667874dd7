/*
 * Numbers each camera at every switch-on, a later one always higher, and takes its pose from the
 * followed object, or from its own without one.
 */
#include "engine/scene/VirtualCamera.h"

namespace eng {

namespace {
std::uint64_t g_activations = 0;
}

void VirtualCamera::OnEnable() {
  order_ = ++g_activations;
  Join();
}

Vec3 VirtualCamera::position() const {
  if (const GameObject* f = follow.get()) return f->position();
  return gameObject()->position();
}

Quat VirtualCamera::rotation() const {
  if (const GameObject* f = follow.get()) return f->rotation();
  return gameObject()->rotation();
}

}  // namespace eng
