#pragma once
#include "engine/core/Math.h"

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {
class JoystickController;
}

namespace content {

inline constexpr float kEyeHeight = 1.6f;
inline constexpr float kBodyRadius = 0.35f;
inline constexpr float kBodyHeight = 1.8f;
// The view's near plane. Its corners (at most about 0.14 from the eye, even on a tall phone
// held upright) must stay well inside the body's radius: then nothing the body touches comes
// close enough to be cut open by the picture.
inline constexpr float kNearClip = 0.05f;

// The player's body with its view, the first-person virtual camera and the main camera.
eng::GameObject* BuildPlayer(eng::World& world, eng::Vec3 feet, float yawDegrees,
                             game::JoystickController* sticks);

}  // namespace content
