/*
 * Answers ray and overlap queries against the Bullet world. The public methods fix up their
 * arguments and go through CastRay or Overlap, which sync the world before running a Bullet test
 * with a callback. QueryFilter works in two stages: it screens whole objects in the broadphase,
 * then checks the collider that was actually hit. Poses are synced only when `autoSyncTransforms`
 * is on; otherwise queries see the poses Bullet already has.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// Bullet loses precision on very long rays; "infinite" rays stop here.
constexpr float kFarRay = 10000.f;
// Overlap tests count shapes that touch within this distance.
constexpr float kOverlapSlop = 1e-4f;

// A body passes the first stage whatever the mask, because its colliders may differ in layer and
// trigger flag. Objects with neither tag are refused.
struct QueryFilter {
  const PhysicsWorld::Impl& m;
  std::uint32_t mask;
  bool triggers;
  bool Accept(const ColliderRec* r) const {
    return r && (mask & LayerBit(r->layer)) != 0 && (triggers || !r->trigger);
  }
  // Whole objects first; a body's own shapes are checked one by one once hit.
  bool Proxy(const btBroadphaseProxy* proxy) const {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kTagCollider)
      return Accept(static_cast<const ColliderRec*>(o->getUserPointer()));
    return o->getUserIndex() == kTagBody;
  }
};

// Collects every accepted hit when `all` is set, otherwise just the nearest. The fraction returned
// to Bullet tells it how much of the ray is still of interest.
struct RayCallback : btCollisionWorld::RayResultCallback {
  struct Hit {
    ColliderRec* rec;
    btScalar fraction;
    btVector3 normal;
  };
  RayCallback(QueryFilter f, bool all) : filter(f), all(all) {}
  QueryFilter filter;
  bool all;
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Proxy(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& rr, bool normalInWorldSpace) override {
    // For a compound body Bullet puts the child number in the triangle index. Without shape info,
    // -1 still resolves objects that hold a single collider.
    const int index = rr.m_localShapeInfo ? rr.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* r = filter.m.ColliderAt(rr.m_collisionObject, index);
    // Returning the unchanged fraction lets the ray pass through a refused collider and reach what
    // lies behind it.
    if (!filter.Accept(r)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? rr.m_hitNormalLocal
                                           : rr.m_collisionObject->getWorldTransform().getBasis() *
                                                 rr.m_hitNormalLocal;
    // The limit is not shortened here, so farther hits keep coming. Nothing merges them: a
    // triangle mesh can appear once for each triangle crossed.
    if (all) {
      hits.push_back({r, rr.m_hitFraction, n});
      return m_closestHitFraction;
    }
    if (hits.empty() || rr.m_hitFraction < hits[0].fraction)
      hits.assign(1, {r, rr.m_hitFraction, n});
    // Shortens the ray to this hit so Bullet can skip anything farther away.
    m_closestHitFraction = rr.m_hitFraction;
    m_collisionObject = rr.m_collisionObject;
    return m_closestHitFraction;
  }
};

// Gathers the colliders touching the probe object `self`. With `first` set, it stops accepting new
// objects once one collider has been found.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(QueryFilter f, const btCollisionObject* self, bool first)
      : filter(f), self(self), first(first) {}
  QueryFilter filter;
  const btCollisionObject* self;
  bool first;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !(first && !found.empty()) && filter.Proxy(proxy);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points where the shapes are still slightly apart; a positive distance is
    // such a gap.
    if (cp.getDistance() > kOverlapSlop) return 0;
    // Bullet may pass the probe as either object, so the other one and its index have to be picked
    // to match.
    const bool selfFirst = w0->getCollisionObject() == self;
    ColliderRec* r =
        filter.m.ColliderAt(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                            selfFirst ? index1 : index0);
    if (!filter.Accept(r)) return 0;
    // One collider can yield several contact points but is listed once.
    if (std::find(found.begin(), found.end(), r->collider) == found.end())
      found.push_back(r->collider);
    return 0;
  }
};

// `length` must be the distance between `from` and `to`, since the fraction is relative to it:
// 0.25 of a 20 unit ray is a distance of 5. Without a body, `bodyObject` falls back to the
// collider's own object.
RaycastHit MakeHit(const ColliderRec& r, const btVector3& from, const btVector3& to,
                   btScalar fraction, const btVector3& normal, float length) {
  RaycastHit h;
  h.collider = r.collider;
  h.gameObject = r.collider->gameObject();
  h.rigidbody = r.body ? r.body->rb : nullptr;
  h.bodyObject = h.rigidbody ? h.rigidbody->gameObject() : h.gameObject;
  h.point = ToVec(from.lerp(to, fraction));
  const float nl = normal.length();
  h.normal = nl > 0.f ? ToVec(normal / nl) : Vec3(0.f);
  h.distance = fraction * length;
  return h;
}

// Shared by the ray queries: bring Bullet up to date, cast, turn the hits into results.
std::vector<RaycastHit> CastRay(PhysicsWorld::Impl& m, bool autoSync, const Vec3& origin,
                                const Vec3& direction, float maxDistance, std::uint32_t mask,
                                bool triggers, bool all) {
  const float dirLen = glm::length(direction);
  // Written as negated comparisons so that NaN also ends in an empty result instead of reaching
  // Bullet.
  if (!(dirLen > 1e-6f) || !(maxDistance > 0.f)) return {};
  // Has to precede the cast, so that pending changes to colliders and bodies are in Bullet's world
  // when the ray runs.
  m.SyncStructure();
  if (autoSync) m.SyncPoses();
  const float length = std::min(maxDistance, kFarRay);
  const btVector3 from = ToBt(origin);
  // The direction is normalized, so its length doesn't scale the reach: (0,0,2) with a maximum
  // distance of 5 ends 5 units away, not 10.
  const btVector3 to = ToBt(origin + direction / dirLen * length);
  RayCallback cb(QueryFilter{m, mask, triggers}, all);
  m.dyn.rayTest(from, to, cb);
  // Bullet reports hits in the order it visits objects, so nearest first has to be established
  // here.
  std::sort(cb.hits.begin(), cb.hits.end(),
            [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
  std::vector<RaycastHit> out;
  out.reserve(cb.hits.size());
  for (const auto& h : cb.hits)
    out.push_back(MakeHit(*h.rec, from, to, h.fraction, h.normal, length));
  return out;
}

// Tests `shape` through a temporary object that is never added to the world. The object only
// borrows the shape, which must therefore outlive this call. Results are in the order Bullet found
// them, not by distance.
std::vector<Collider*> Overlap(PhysicsWorld::Impl& m, bool autoSync, btCollisionShape& shape,
                               const Vec3& center, const Quat& rotation, std::uint32_t mask,
                               bool triggers, bool first) {
  m.SyncStructure();
  if (autoSync) m.SyncPoses();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBt(center, rotation));
  probe.setUserIndex(kTagQuery);
  OverlapCallback cb(QueryFilter{m, mask, triggers}, &probe, first);
  m.dyn.contactTest(&probe, cb);
  return std::move(cb.found);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) {
  auto hits = CastRay(*impl_, autoSyncTransforms, origin, direction, maxDistance, layerMask,
                      hitTriggers, false);
  // With `all` off there is at most one hit, and it is the nearest accepted one.
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 bool hitTriggers) {
  return CastRay(*impl_, autoSyncTransforms, origin, direction, maxDistance, layerMask, hitTriggers,
                 true);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   std::uint32_t layerMask, bool hitTriggers) {
  // A zero or negative radius becomes 0.0001, which makes the query practically a point test.
  btSphereShape shape(std::max(radius, 1e-4f));
  return Overlap(*impl_, autoSyncTransforms, shape, center, Identity(), layerMask, hitTriggers,
                 false);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& rotation, std::uint32_t layerMask,
                                                bool hitTriggers) {
  // Signs are dropped and flat sides get a minimum thickness: (-1, 2, 0) becomes (1, 2, 0.0001).
  // The margin below shrinks along with the thinnest side, as it does for box colliders.
  const Vec3 h = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
  btBoxShape shape(ToBt(h));
  shape.setMargin(std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z))));
  return Overlap(*impl_, autoSyncTransforms, shape, center, rotation, layerMask, hitTriggers,
                 false);
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                               bool hitTriggers) {
  btSphereShape shape(std::max(radius, 1e-4f));
  // Passing `true` for `first` saves testing further objects, since one collider settles the
  // answer.
  return !Overlap(*impl_, autoSyncTransforms, shape, center, Identity(), layerMask, hitTriggers,
                  true)
              .empty();
}

bool PhysicsWorld::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                            std::uint32_t layerMask, bool hitTriggers) {
  // Must prepare the box exactly as OverlapBox does, or the two could disagree about the same
  // volume.
  const Vec3 h = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
  btBoxShape shape(ToBt(h));
  shape.setMargin(std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z))));
  return !Overlap(*impl_, autoSyncTransforms, shape, center, rotation, layerMask, hitTriggers, true)
              .empty();
}

}  // namespace eng
