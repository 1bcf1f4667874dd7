/*
 * Supplies three separate services: noticing that an object's transform chain changed, deciding
 * which broadphase pairs Bullet may test, and building Bullet shapes from a ShapeDesc. A PoseChain
 * is filled by Capture and later checked by Compare with the same end points. The filter reads
 * layer, trigger flag and body through InfoOf, which relies on the user index to know what the
 * user pointer holds.
 */
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

// Bullet-side helpers of the physics world: pose snapshots, the pair filter, shape making.
namespace eng {

using namespace physics_detail;

namespace {

struct ObjInfo {
  bool known = false;
  int layer = 0;
  bool trigger = false;
  const BodyRec* body = nullptr;
  bool simulated = false;
};

ObjInfo InfoOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kTagCollider) {
    // A collider with its own Bullet object can still belong to a body, so the body is passed on
    // for the same-body test.
    const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
    return {true, r->layer, r->trigger, r->body, r->body && !r->body->rb->isKinematic()};
  }
  if (o->getUserIndex() == kTagBody) {
    const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
    return {true, b->layer, false, b, !b->rb->isKinematic()};
  }
  return {};
}

}  // namespace

namespace physics_detail {

// Stores local values from `g` upward, excluding `stop`; a null `stop` walks to the root.
void PoseChain::Capture(const GameObject* g, const GameObject* stop) {
  items_.clear();
  for (; g && g != stop; g = g->parent())
    items_.push_back({g, g->parent(), g->localPosition(), g->localRotation(), g->localScale()});
}

// Keeps walking after finding a move, because a changed parent higher up outranks it.
PoseChain::Change PoseChain::Compare(const GameObject* g, const GameObject* stop) const {
  Change change = Change::None;
  std::size_t i = 0;
  for (; g && g != stop; g = g->parent(), ++i) {
    if (i >= items_.size()) return Change::Reparented;
    const Item& it = items_[i];
    if (it.obj != g || it.parent != g->parent()) return Change::Reparented;
    if (it.p != g->localPosition() || it.r != g->localRotation() || it.s != g->localScale())
      change = Change::Moved;
  }
  // Catches a chain that became shorter: three items stored but two walked means Reparented.
  return i == items_.size() ? change : Change::Reparented;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjInfo a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjInfo b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a.known || !b.known) return true;
  if (a.body && a.body == b.body) return false;
  // Only the row of the first proxy is read, so the matrix must be symmetric. For layers 3 and 5
  // this tests bit 5 of row 3.
  if (((*matrix)[static_cast<std::size_t>(a.layer)] & (1u << b.layer)) == 0) return false;
  // A trigger pair needs a body on either side, and a kinematic one will do. Solid pairs need a
  // simulated body, so kinematic against static is dropped.
  if (a.trigger || b.trigger) return a.body || b.body;
  return a.simulated || b.simulated;
}

// Returns null when a mesh has nothing usable. A triangle shape keeps a pointer into `mesh`, so
// the caller must keep that alive as long as the shape.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d,
                                            std::unique_ptr<btTriangleMesh>& mesh,
                                            bool needConvex) {
  mesh.reset();
  switch (d.type) {
    case ShapeDesc::Type::Box: {
      const Vec3 h = glm::max(d.halfExtents, Vec3(1e-4f));
      auto s = std::make_unique<btBoxShape>(ToBt(h));
      // Keeps the margin small against thin boxes: a smallest half extent of 0.1 gives 0.02, and
      // from 0.2 upward it stays at 0.04.
      s->setMargin(std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z))));
      return s;
    }
    case ShapeDesc::Type::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
    case ShapeDesc::Type::Capsule: {
      const float r = std::max(d.radius, 1e-4f);
      // Bullet wants the length without caps: height 2 and radius 0.5 give 1. A height below two
      // radii gives 0, which is a sphere.
      const float cylinder = std::max(d.height - 2.f * r, 0.f);
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeDesc::Type::Mesh: {
      if (!d.vertices || !d.indices || d.vertices->empty()) return nullptr;
      const auto n = d.vertices->size();
      if (needConvex || d.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // `false` postpones the bounds update, which then runs once after the last point.
        for (const Vec3& v : *d.vertices) hull->addPoint(ToBt(v * d.meshScale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
      }
      mesh = std::make_unique<btTriangleMesh>(true, false);
      const auto& ix = *d.indices;
      // Leftover indices that don't fill a triangle are ignored, so 7 indices give at most 2
      // triangles. Triangles with an index past the vertices are skipped.
      for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
        if (ix[i] >= n || ix[i + 1] >= n || ix[i + 2] >= n) continue;
        mesh->addTriangle(ToBt((*d.vertices)[ix[i]] * d.meshScale),
                          ToBt((*d.vertices)[ix[i + 1]] * d.meshScale),
                          ToBt((*d.vertices)[ix[i + 2]] * d.meshScale), false);
      }
      if (mesh->getNumTriangles() == 0) {
        mesh.reset();
        return nullptr;
      }
      return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
  }
  return nullptr;
}

}  // namespace physics_detail

}  // namespace eng
