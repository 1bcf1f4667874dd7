/*
 * Describes collider shapes in world terms, for the physics world and for code that needs boxes or
 * triangles. frame() gives the pose and scale, and each subclass's shapeDesc() turns its own
 * fields and that scale into final sizes; bounds() and AppendTriangles() build on those two alone.
 * Setters store the value and then call ShapeChanged(), which tells the physics world if the
 * collider is registered.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// A convex shape's local triangles, made into world triangles that face away from its centre.
void EmitConvex(const ShapeFrame& f, const std::vector<Vec3>& local,
                const std::vector<std::uint32_t>& tris, std::vector<Vec3>& vertices,
                std::vector<std::uint32_t>& indices) {
  // The buffers may already hold other shapes, so new indices start after their vertices.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const Vec3& v : local) vertices.push_back(f.position + f.rotation * v);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    std::uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
    // The shape is centred on the origin, so the sum of a triangle's corners points outwards. A
    // box's first triangle 0, 1, 3 lies on the -z side but its normal points to +z; the product is
    // negative and two corners are swapped.
    const Vec3 n = glm::cross(local[b] - local[a], local[c] - local[a]);
    if (glm::dot(n, local[a] + local[b] + local[c]) < 0.f) std::swap(b, c);
    indices.insert(indices.end(), {base + a, base + b, base + c});
  }
}

// Rings along the axis closed by a tip at each end: a coarse sphere or capsule.
void RoundShape(const ShapeDesc& d, std::vector<Vec3>& local, std::vector<std::uint32_t>& tris) {
  constexpr int kSlices = 8;
  const bool capsule = d.type == ShapeDesc::Type::Capsule;
  const int a = capsule ? d.axis : 1;
  // The other two axes, wrapping round: for axis 2 they are 0 and 1.
  const int b = (a + 1) % 3, c = (a + 2) % 3;
  const float half = capsule ? d.height * 0.5f : d.radius;
  // Rings from one end to the other: (position along the axis, ring radius).
  std::vector<std::pair<float, float>> rings;
  if (capsule) {
    // For radius 0.5 and height 2 the rings sit at -1, -0.85, 0.85 and 1, with radii 0.35, 0.5,
    // 0.5 and 0.35. CapsuleCollider keeps the height at two radii or more, so they stay in this
    // order.
    rings = {{-half, d.radius * 0.7f},
             {-half + d.radius * 0.3f, d.radius},
             {half - d.radius * 0.3f, d.radius},
             {half, d.radius * 0.7f}};
  } else {
    for (int i = 1; i < 4; ++i) {
      // Rings at 45, 90 and 135 degrees from the lower end: for radius 1 at -0.71, 0 and 0.71,
      // with radii 0.71, 1 and 0.71.
      const float t = std::numbers::pi_v<float> * static_cast<float>(i) / 4.f;
      rings.emplace_back(-std::cos(t) * d.radius, std::sin(t) * d.radius);
    }
  }
  auto point = [&](float along, float r, int slice) {
    const float t = 2.f * std::numbers::pi_v<float> * static_cast<float>(slice) / kSlices;
    Vec3 p(0.f);
    p[a] = along;
    p[b] = std::cos(t) * r;
    p[c] = std::sin(t) * r;
    return p;
  };
  // Slice s of ring i lands at index i * kSlices + s, which the triangles below count on.
  for (auto [along, r] : rings)
    for (int s = 0; s < kSlices; ++s) local.push_back(point(along, r, s));
  const auto ringCount = static_cast<std::uint32_t>(rings.size());
  for (std::uint32_t i = 0; i + 1 < ringCount; ++i)
    for (std::uint32_t s = 0; s < kSlices; ++s) {
      // The last slice joins the first: 7 is followed by 0.
      const std::uint32_t n = (s + 1) % kSlices;
      const std::uint32_t p0 = i * kSlices + s, p1 = i * kSlices + n;
      const std::uint32_t q0 = (i + 1) * kSlices + s, q1 = (i + 1) * kSlices + n;
      // Two triangles for each quad between rings. Their winding doesn't matter here, since
      // EmitConvex turns them outwards.
      tris.insert(tris.end(), {p0, q0, p1, p1, q0, q1});
    }
  // End caps as fans around a tip point.
  for (int end = 0; end < 2; ++end) {
    Vec3 tip(0.f);
    tip[a] = end == 0 ? -half : half;
    const auto t = static_cast<std::uint32_t>(local.size());
    local.push_back(tip);
    // The first vertex of the outermost ring: 0 at the lower end, and 24 at the upper end of a
    // capsule with its four rings.
    const std::uint32_t ring = end == 0 ? 0 : (ringCount - 1) * kSlices;
    for (std::uint32_t s = 0; s < kSlices; ++s)
      tris.insert(tris.end(), {t, ring + s, ring + (s + 1) % kSlices});
  }
}

}  // namespace

// ---- Collider -------------------------------------------------------------------------------

Collider::Collider(const Collider& o)
    : Component(o),
      trigger_(o.trigger_),
      center_(o.center_),
      friction_(o.friction_),
      bounciness_(o.bounciness_) {}

Collider::~Collider() {
  if (physics_) physics_->Unregister(this, false);
}

void Collider::OnEnable() {
  if (auto* pw = world().service<PhysicsWorld>()) pw->Register(this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(this, true);
}

void Collider::SetTrigger(bool on) {
  // Setting the same value must not end and restart the contacts.
  if (trigger_ == on) return;
  trigger_ = on;
  // Its contacts change kind, so they end and start again.
  if (PhysicsWorld* pw = physics_) {
    pw->Unregister(this, true);
    pw->Register(this);
  }
}

void Collider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void Collider::SetFriction(float f) {
  friction_ = std::max(f, 0.f);
  ShapeChanged();
}

void Collider::SetBounciness(float b) {
  bounciness_ = std::clamp(b, 0.f, 1.f);
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (physics_) physics_->ColliderChanged(this);
}

// The nearest body wins, starting at the collider's own object. Disabled or dying ones are passed
// over, so a parent's body can take their place.
Rigidbody* Collider::attachedRigidbody() const {
  for (const GameObject* g = gameObject(); g; g = g->parent())
    for (const auto& c : g->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled() && rb->alive())
        return rb;
  return nullptr;
}

ShapeFrame Collider::frame() const {
  const GameObject* g = gameObject();
  ShapeFrame f;
  f.position = g->TransformPoint(center_);
  f.rotation = g->rotation();
  // Made positive, so that a mirrored object doesn't end up with negative sizes.
  f.scale = glm::abs(g->lossyScale());
  return f;
}

Bounds Collider::bounds() const {
  const ShapeFrame f = frame();
  const ShapeDesc d = shapeDesc(f.scale);
  const glm::mat3 rot = glm::mat3_cast(f.rotation);
  // With absolute entries the matrix gives the half size of the box around a rotated box: half
  // sizes 1 and 0.5 turned by 45 degrees reach 0.71 + 0.35 = 1.06.
  const glm::mat3 absRot(glm::abs(rot[0]), glm::abs(rot[1]), glm::abs(rot[2]));
  Vec3 ext(0.f);
  switch (d.type) {
    case ShapeDesc::Type::Box:
      ext = absRot * d.halfExtents;
      break;
    case ShapeDesc::Type::Sphere:
      ext = Vec3(d.radius);
      break;
    case ShapeDesc::Type::Capsule: {
      Vec3 seg(0.f);
      // Only the inner segment turns; the round ends reach one radius in every direction. Height 2
      // and radius 0.5 give a half segment of 0.5, and upright a reach of 1.
      seg[d.axis] = d.height * 0.5f - d.radius;
      ext = absRot * seg + Vec3(d.radius);
      break;
    }
    case ShapeDesc::Type::Mesh: {
      Bounds b;
      if (d.vertices)
        for (const Vec3& v : *d.vertices)
          b.Encapsulate(f.position + f.rotation * (v * d.meshScale));
      // With no vertices, b would never have been given a point, so the box shrinks to the
      // position.
      if (!d.vertices || d.vertices->empty()) return {f.position, f.position};
      return b;
    }
  }
  return {f.position - ext, f.position + ext};
}

// Adds to both buffers without clearing them, so one pair can gather many colliders. Box, sphere
// and capsule are made convex in local space first; meshes are written straight to world space.
void Collider::AppendTriangles(std::vector<Vec3>& vertices,
                               std::vector<std::uint32_t>& indices) const {
  const ShapeFrame f = frame();
  const ShapeDesc d = shapeDesc(f.scale);
  std::vector<Vec3> local;
  std::vector<std::uint32_t> tris;
  switch (d.type) {
    case ShapeDesc::Type::Box: {
      const Vec3 h = d.halfExtents;
      // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z.
      for (int i = 0; i < 8; ++i)
        local.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
      tris = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
              2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
      break;
    }
    case ShapeDesc::Type::Sphere:
    case ShapeDesc::Type::Capsule:
      RoundShape(d, local, tris);
      break;
    case ShapeDesc::Type::Mesh: {
      if (!d.vertices || !d.indices) return;
      const auto base = static_cast<std::uint32_t>(vertices.size());
      const auto n = static_cast<std::uint32_t>(d.vertices->size());
      for (const Vec3& v : *d.vertices)
        vertices.push_back(f.position + f.rotation * (v * d.meshScale));
      for (std::size_t i = 0; i + 2 < d.indices->size(); i += 3) {
        // Triangles that name a missing vertex are dropped. The winding is kept as given, because
        // a mesh need not be convex and has no sure outside; it decides which faces count as
        // floor.
        const std::uint32_t a = (*d.indices)[i], b = (*d.indices)[i + 1], c = (*d.indices)[i + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {base + a, base + b, base + c});
      }
      return;
    }
  }
  EmitConvex(f, local, tris, vertices, indices);
}

// ---- Shapes ---------------------------------------------------------------------------------

void BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  ShapeChanged();
}

ShapeDesc BoxCollider::shapeDesc(const Vec3& scale) const {
  ShapeDesc d;
  d.type = ShapeDesc::Type::Box;
  d.halfExtents = glm::abs(size_) * 0.5f * scale;
  return d;
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

ShapeDesc SphereCollider::shapeDesc(const Vec3& scale) const {
  ShapeDesc d;
  d.type = ShapeDesc::Type::Sphere;
  // A sphere can't be stretched, so the largest scale wins: radius 0.5 at scale (1, 2, 1) becomes
  // 1.
  d.radius = std::abs(radius_) * MaxOf(scale);
  return d;
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetAxis(int axis) {
  // The axis is used as a vector index, so it must stay within 0 to 2.
  axis_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

ShapeDesc CapsuleCollider::shapeDesc(const Vec3& scale) const {
  ShapeDesc d;
  d.type = ShapeDesc::Type::Capsule;
  d.axis = std::clamp(axis_, 0, 2);
  const float across = std::max(scale[(d.axis + 1) % 3], scale[(d.axis + 2) % 3]);
  d.radius = std::abs(radius_) * across;
  // Never shorter than its two round ends. Radius 0.5 and height 1.5, scaled by 2 across only,
  // give radius 1 and height 2: a ball.
  d.height = std::max(std::abs(height_) * scale[d.axis], 2.f * d.radius);
  return d;
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  // Makes a new mesh instead of editing the old one, so anything still sharing the old one is
  // unaffected.
  mesh_ = std::make_shared<const Mesh>(Mesh{std::move(vertices), std::move(indices)});
  ShapeChanged();
}

const std::vector<Vec3>& MeshCollider::vertices() const {
  // A lasting empty list, so that the returned reference is valid even without a mesh.
  static const std::vector<Vec3> kNone;
  return mesh_ ? mesh_->vertices : kNone;
}

const std::vector<std::uint32_t>& MeshCollider::indices() const {
  static const std::vector<std::uint32_t> kNone;
  return mesh_ ? mesh_->indices : kNone;
}

void MeshCollider::SetConvex(bool on) {
  convex_ = on;
  ShapeChanged();
}

ShapeDesc MeshCollider::shapeDesc(const Vec3& scale) const {
  ShapeDesc d;
  d.type = ShapeDesc::Type::Mesh;
  // Borrowed pointers: they hold only until the mesh is replaced or released, so use the
  // description at once. The vertices are unscaled, and readers must apply meshScale themselves.
  d.vertices = &vertices();
  d.indices = &indices();
  d.meshScale = scale;
  d.convex = convex_;
  return d;
}

}  // namespace eng
