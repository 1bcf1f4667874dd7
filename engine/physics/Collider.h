#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld;
namespace physics_detail {
struct ColliderRec;
}

// A collider's place in the world: its object's pose moved by `center`, and the object's scale.
struct ShapeFrame {
  Vec3 position{0.f};
  Quat rotation = Identity();
  Vec3 scale{1.f};  // absolute values of the object's lossy scale
};

// A collider's shape with the object's scale applied, in the collider's own frame.
struct ShapeDesc {
  enum class Type { Box, Sphere, Capsule, Mesh };
  Type type = Type::Box;
  Vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;     // sphere, capsule
  float height = 2.f;      // capsule, end to end (at least 2 radius)
  int axis = 1;            // capsule: 0 X, 1 Y, 2 Z
  // Mesh: the collider's own vertices and triangles; `meshScale` still has to be applied.
  const std::vector<Vec3>* vertices = nullptr;
  const std::vector<std::uint32_t>* indices = nullptr;
  Vec3 meshScale{1.f};
  bool convex = false;
};

// A solid or trigger volume on an object. Without a Rigidbody on its object or a parent it is
// static; otherwise it is part of that body. Enabling and disabling the component (or its
// object) adds it to and removes it from the physics world.
class Collider : public Component {
 public:
  Collider() { SetEngineKind(EngineKind::Collider); }
  Collider(const Collider& o);
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool on);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  // Surface material. Two touching colliders use the smaller friction and larger bounciness.
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  // The enabled body this collider belongs to: on its own object or the nearest parent.
  Rigidbody* attachedRigidbody() const;
  ShapeFrame frame() const;
  virtual ShapeDesc shapeDesc(const Vec3& scale) const = 0;
  // World-space box around the collider.
  Bounds bounds() const;
  // The collider's surface in world space, appended as triangles (outward winding).
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Call after changing a shape parameter.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool trigger_ = false;
  Vec3 center_{0.f};
  float friction_ = 0.6f;
  float bounciness_ = 0.f;
  PhysicsWorld* physics_ = nullptr;
  physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  BoxCollider() = default;
  explicit BoxCollider(const Vec3& size) : size_(size) {}
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);
  ShapeDesc shapeDesc(const Vec3& scale) const override;

 private:
  Vec3 size_{1.f};
};

class SphereCollider : public ComponentT<SphereCollider, Collider> {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  SphereCollider() = default;
  explicit SphereCollider(float radius) : radius_(radius) {}
  float radius() const { return radius_; }
  void SetRadius(float r);
  ShapeDesc shapeDesc(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int axis = 1)
      : radius_(radius), height_(height), axis_(axis) {}
  float radius() const { return radius_; }
  float height() const { return height_; }  // end to end, caps included
  int axis() const { return axis_; }        // 0 X, 1 Y, 2 Z
  void SetRadius(float r);
  void SetHeight(float h);
  void SetAxis(int axis);
  ShapeDesc shapeDesc(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int axis_ = 1;
};

// A triangle mesh. Static or kinematic as given; on a simulated body its convex hull is used.
class MeshCollider : public ComponentT<MeshCollider, Collider> {
 public:
  static constexpr const char* kTypeName = "MeshCollider";
  MeshCollider() = default;
  MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    SetMesh(std::move(vertices), std::move(indices));
  }
  void SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vec3>& vertices() const;
  const std::vector<std::uint32_t>& indices() const;
  bool convex() const { return convex_; }
  void SetConvex(bool on);
  ShapeDesc shapeDesc(const Vec3& scale) const override;

 private:
  struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
  };
  std::shared_ptr<const Mesh> mesh_;  // shared by copies made from a template
  bool convex_ = false;
};

}  // namespace eng
