#pragma once
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"
#include "engine/scene/Mesh.h"  // Bounds

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer but "Ignore Raycast" (layer 2), which ray casts leave out unless asked.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

inline constexpr std::uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

// How AddForce treats its vector: a force or acceleration acts over the next step, an impulse
// or velocity change at once. Force and Impulse are divided by the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes along or about which a body may not move (world axes).
enum class Freeze : std::uint8_t {
  None = 0,
  PositionX = 1,
  PositionY = 2,
  PositionZ = 4,
  Position = 7,
  RotationX = 8,
  RotationY = 16,
  RotationZ = 32,
  Rotation = 56,
  All = 63,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
  return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Freeze operator&(Freeze a, Freeze b) {
  return static_cast<Freeze>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool Has(Freeze set, Freeze f) { return (set & f) == f; }

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, or null when static
  GameObject* bodyObject = nullptr;  // the body's object, or the collider's own when static
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
};

// What a component learns about a contact with another collider.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its body, or null when static
  Vec3 point{0.f};                   // a contact point in world space
  Vec3 normal{0.f};                  // points from the other collider toward this one
  Vec3 relativeVelocity{0.f};        // the other's velocity minus this one's
};

}  // namespace eng
