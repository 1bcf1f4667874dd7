#pragma once
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld;
namespace physics_detail {
struct BodyRec;
}

// Makes the object (with the colliders on it and on its children) a body: simulated, or
// kinematic (moved by game code only, pushing simulated bodies out of its way). A simulated
// body's pose is written to its object after every physics step; moving the object from game
// code teleports the body.
class Rigidbody : public ComponentT<Rigidbody> {
 public:
  static constexpr const char* kTypeName = "Rigidbody";
  Rigidbody() { SetEngineKind(EngineKind::Rigidbody); }
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m);
  // Loss of speed per second: about this fraction of the velocity for small values.
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);
  Freeze constraints() const { return constraints_; }
  void SetConstraints(Freeze f);
  bool freezeRotation() const { return Has(constraints_, Freeze::Rotation); }
  void SetFreezeRotation(bool on);
  // Where the weight acts and what the body turns about, in the object's own frame: by default
  // its origin. A box whose origin is its bottom face gives its middle here, or it turns about
  // that face when thrown and its resting contacts hold it less well.
  const Vec3& centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vec3& local);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& w);
  void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
  // Kinematic bodies travel there during the next step (pushing what is in the way);
  // simulated bodies are placed there.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged();

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  Freeze constraints_ = Freeze::None;
  Vec3 centerOfMass_{0.f};
  // Held until the body exists in a physics world.
  Vec3 velocity_{0.f};
  Vec3 angularVelocity_{0.f};
  Vec3 pendingForce_{0.f};
  Vec3 pendingTorque_{0.f};
  PhysicsWorld* physics_ = nullptr;
  physics_detail::BodyRec* rec_ = nullptr;
};

}  // namespace eng
