#pragma once
// World units, right-handed, +Y up. An object looks along its local -Z ("forward").
#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, -1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

// Euler angles in degrees, applied roll (Z), then pitch (X), then yaw (Y).
inline Quat EulerDeg(float pitch, float yaw, float roll = 0.f) {
  return glm::angleAxis(glm::radians(yaw), kUp) * glm::angleAxis(glm::radians(pitch), kRight) *
         glm::angleAxis(glm::radians(roll), Vec3{0.f, 0.f, 1.f});
}
inline Quat EulerDeg(const Vec3& pitchYawRoll) {
  return EulerDeg(pitchYawRoll.x, pitchYawRoll.y, pitchYawRoll.z);
}
inline Quat Identity() { return Quat{1.f, 0.f, 0.f, 0.f}; }

}  // namespace eng
