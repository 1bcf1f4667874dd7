#pragma once
// Private to engine/physics: included only by its .cpp files, never by a public header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// The local transforms of an object and its parents (up to `stop`, exclusive) as last applied
// to Bullet: comparing them is how changes made by game code are noticed without matrix math.
class PoseChain {
 public:
  enum class Change { None, Moved, Reparented };
  void Capture(const GameObject* g, const GameObject* stop);
  Change Compare(const GameObject* g, const GameObject* stop) const;

 private:
  struct Item {
    const GameObject* obj;
    const GameObject* parent;
    Vec3 p;
    Quat r;
    Vec3 s;
  };
  std::vector<Item> items_;
};

// What a Bullet object's user pointer leads to.
enum Tag : int { kTagQuery = 0, kTagCollider = 1, kTagBody = 2 };

struct BodyRec;

struct ColliderRec {
  Collider* collider = nullptr;
  std::uint64_t serial = 0;  // registration order: deterministic event order
  BodyRec* body = nullptr;   // the body it belongs to, or null when static
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionObject> object;       // own object: static, or a trigger on a body
  int child = -1;                                  // place among the body's solid shapes
  btTransform local = btTransform::getIdentity();  // relative to the body
  PoseChain chain;
  Vec3 bakedScale{1.f};
  int layer = 0;
  bool trigger = false;
  bool shapeDirty = true;
  bool gone = false;         // unregistered with its tree, to be dropped from the list
  std::uint64_t seenIn = 0;  // the pose sync that last found it below a moved object
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  std::uint64_t serial = 0;  // registration order
  std::uint64_t seenIn = 0;  // as a collider's
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderRec*> solids;    // solid colliders that belong to it
  std::vector<ColliderRec*> children;  // those with a shape; index = compound child
  std::vector<ColliderRec*> triggers;  // each has its own Bullet object that follows the body
  PoseChain chain;
  Vec3 bakedScale{1.f};
  // Where Bullet's body frame sits in the object's: at the middle of the solid shapes, so that
  // the weight acts there (the object's origin may be a bottom face). Object pose = body pose
  // times its inverse.
  btTransform massCentre = btTransform::getIdentity();
  int layer = 0;
  bool dirty = true;
  bool gone = false;                    // as a collider's
  btVector3 preStepVel{0.f, 0.f, 0.f};  // contacts report the speed of the impact
  bool hasMovePos = false, hasMoveRot = false;
  Vec3 movePos{0.f};
  Quat moveRot = Identity();
};

// Which object pairs Bullet may even look at: layers, and the rule that two static colliders,
// and two solid colliders without a simulated body among them, never touch.
struct PairFilter : btOverlapFilterCallback {
  const std::array<std::uint32_t, 32>* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PairKey {
  std::uint64_t a, b;  // serials, a < b
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
  }
};
struct PairState {
  Ref<Collider> a, b;  // a handler may remove either before the event reaches it
  std::uint64_t ka = 0, kb = 0;
  bool trigger = false;
  bool announced = false;  // the enter has been raised
  std::uint64_t seen = 0;  // contact update that last found it
  Vec3 point{0.f};
  Vec3 normal{0.f};  // toward a
  Vec3 relVel{0.f};  // b's velocity minus a's
};

// Bullet walks every collision object each step to refresh bounds and kinematic motion. A
// shop holds thousands of static colliders that never move by themselves (the pose sync
// refreshes one that game code moves, and a body's triggers are refreshed as they follow it),
// so only the rigid bodies are walked: a step costs what moves, not what stands.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;
};

}  // namespace eng::physics_detail

namespace eng {

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::DynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  physics_detail::PairFilter filter;
  std::array<std::uint32_t, 32> layerMatrix{};

  std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders;
  std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;
  std::uint64_t nextSerial = 1;
  std::uint64_t nextBodySerial = 1;
  bool structureDirty = true;

  // What the last pose sync found moved, kept for their storage.
  std::uint64_t poseSyncs = 0;
  std::vector<GameObject*> movedObjects;
  std::vector<const GameObject*> walk;
  std::unordered_set<const GameObject*> movedSet;  // this step's moved objects, for the walk
  std::vector<physics_detail::ColliderRec*> movedColliders;
  std::vector<physics_detail::BodyRec*> movedBodies;

  std::unordered_map<physics_detail::PairKey, physics_detail::PairState,
                     physics_detail::PairKeyHash>
      pairs;
  std::uint64_t contactStamp = 0;

  // Structure and poses.
  void SyncStructure();
  void SyncPoses();
  void CollectMoved();
  void Resolve(physics_detail::ColliderRec& r);
  void BuildStatic(physics_detail::ColliderRec& r);
  void BuildBody(physics_detail::BodyRec& b);
  void DropBodyObjects(physics_detail::BodyRec& b);
  void DropColliderObject(physics_detail::ColliderRec& r);
  void PlaceTriggers(physics_detail::BodyRec& b);
  void WriteBack();
  void WakeAll();
  physics_detail::BodyRec* FindBodyFor(const Collider* c) const;

  // Contacts.
  void UpdateContacts();
  physics_detail::ColliderRec* ColliderAt(const btCollisionObject* o, int index) const;
  Vec3 BodyVelocity(const physics_detail::ColliderRec* r) const;
  // `serials` sorted.
  std::vector<physics_detail::PairState> TakePairsOf(const std::vector<std::uint64_t>& serials);
  void Raise(const physics_detail::PairState& st, bool enter,
             const std::vector<const Collider*>& silent);
};

namespace physics_detail {
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d,
                                            std::unique_ptr<btTriangleMesh>& mesh, bool needConvex);
}

}  // namespace eng
