#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider;
class Rigidbody;

// The rigid-body simulation of one World, stepped in its physics steps. Create() registers
// it as a system and as the World's PhysicsWorld service; destroying it undoes both and must
// happen before the World goes away. One at a time per World: it follows the World's list of
// moved objects, and taking that list empties it.
//
// Contacts: after each step, pairs of colliders that started or stopped touching raise
// OnCollisionEnter/Exit (two solid colliders, at least one on a simulated body) or
// OnTriggerEnter/Exit (a trigger and any collider, at least one of them on a body) on every
// active component of each collider's object, and of its body's object when that is another
// one. A collider that is disabled, deactivated or removed ends its contacts at once: the
// exits reach every component still active, none on objects that are being removed.
class PhysicsWorld : public System {
 public:
  static std::unique_ptr<PhysicsWorld> Create(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }
  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // Layers are the World's layer numbers (GameObject::layer).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // The mask of the named layers; names the World does not know add nothing.
  std::uint32_t GetMask(std::initializer_list<std::string_view> layerNames) const;

  // Queries see transform changes made by game code at once while this is on (the default);
  // otherwise only from the next step or SyncTransforms().
  bool autoSyncTransforms = true;
  void SyncTransforms();

  // Nearest hit along the ray within maxDistance; `direction` need not be normalised.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance = kInfiniteDistance,
                                    std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = kInfiniteDistance,
                                     std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  // Colliders that overlap the volume, each once.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                       std::uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = true);
  std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                    const Quat& rotation = Identity(),
                                    std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  bool CheckSphere(const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                   bool hitTriggers = true);
  bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Identity(),
                std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);

  // One step of `dt` seconds; the World calls it through PhysicsStep.
  void Simulate(float dt);
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;

  void PhysicsStep(World&, float dt) override { Simulate(dt); }
  void OnObjectsRemoved(const std::vector<GameObject*>& tree) override;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  explicit PhysicsWorld(World& world);
  void Register(Collider* c);
  void Unregister(Collider* c, bool raiseExits);
  void Register(Rigidbody* rb);
  void Unregister(Rigidbody* rb);
  void ColliderChanged(Collider* c);
  void BodySettingsChanged(Rigidbody* rb);

  World& world_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
