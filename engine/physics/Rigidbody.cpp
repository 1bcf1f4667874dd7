/*
 * Keeps a body's settings and motion in the component and passes them to a Bullet body while there
 * is one. A setting is stored first, then announced to the physics world through SettingsChanged.
 * Velocities, forces and torques act directly on the Bullet body that Live finds, or gather in the
 * velocity and pending fields without one. Moves are noted in the shared record, or applied to the
 * object at once when it has none.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

btRigidBody* Live(BodyRec* rec) { return rec ? rec->body.get() : nullptr; }

// Setting a velocity wakes a sleeping body, and an awake one only when it is sent faster than
// it may sleep at: it does not restart the rest timer of a body given a speed it may sleep at.
// Game code that sets the velocity every step (the player keeping its fall speed while
// standing) would otherwise never let that body sleep, nor anything it touches: one body kept
// awake keeps its whole pile awake.
void WakeFor(btRigidBody& b, float speed, float sleepBelow) {
  // A speed of zero never wakes: a sleeping body told to stand still stays asleep.
  if (speed == 0.f) return;
  if (!b.isActive() || speed >= sleepBelow) b.activate(true);
}

}  // namespace

// The copy starts unregistered: physics_, rec_ and the pending force and torque keep their
// defaults. Velocities come from the stored fields, not from the Bullet body.
Rigidbody::Rigidbody(const Rigidbody& o)
    : ComponentT<Rigidbody>(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      kinematic_(o.kinematic_),
      constraints_(o.constraints_),
      centerOfMass_(o.centerOfMass_),
      velocity_(o.velocity_),
      angularVelocity_(o.angularVelocity_) {}

Rigidbody::~Rigidbody() {
  // The record holds a raw pointer to this component, so it may not outlive it.
  if (physics_) physics_->Unregister(this);
}

void Rigidbody::OnEnable() {
  if (auto* pw = world().service<PhysicsWorld>()) pw->Register(this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->Unregister(this);
}

void Rigidbody::SettingsChanged() {
  if (physics_) physics_->BodySettingsChanged(this);
}

void Rigidbody::SetMass(float m) {
  // The floor keeps the divisions by mass_ in AddForce finite: a mass of 0 becomes 0.0001, and an
  // impulse of 1 then adds a speed of 10000.
  mass_ = std::max(m, 1e-4f);
  SettingsChanged();
}

void Rigidbody::SetDrag(float d) {
  drag_ = std::max(d, 0.f);
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.f);
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  SettingsChanged();
}

void Rigidbody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  SettingsChanged();
}

void Rigidbody::SetConstraints(Freeze f) {
  constraints_ = f;
  SettingsChanged();
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  if (local == centerOfMass_) return;
  centerOfMass_ = local;
  SettingsChanged();
}

void Rigidbody::SetFreezeRotation(bool on) {
  SetConstraints(on ? constraints_ | Freeze::Rotation
                    : static_cast<Freeze>(static_cast<std::uint8_t>(constraints_) &
                                          ~static_cast<std::uint8_t>(Freeze::Rotation)));
}

Vec3 Rigidbody::velocity() const {
  const btRigidBody* b = Live(rec_);
  return b ? ToVec(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  btRigidBody* b = Live(rec_);
  if (!b || kinematic_) return;
  // Bullet does not apply the factor here itself, so frozen axes are zeroed by hand: (1, 2, 3)
  // with factor (1, 0, 1) gives (1, 0, 3).
  b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
  WakeFor(*b, glm::length(v), b->getLinearSleepingThreshold());
}

Vec3 Rigidbody::angularVelocity() const {
  const btRigidBody* b = Live(rec_);
  return b ? ToVec(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  btRigidBody* b = Live(rec_);
  if (!b || kinematic_) return;
  b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
  WakeFor(*b, glm::length(w), b->getAngularSleepingThreshold());
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody* b = Live(rec_);
  if (!b) {
    // Without a Bullet body, lasting modes add up as a force and instant ones change the stored
    // velocity: at mass 2, an f of 6 adds 12 as Acceleration but 3 as Impulse.
    switch (mode) {
      case ForceMode::Force:
        pendingForce_ += f;
        break;
      case ForceMode::Acceleration:
        pendingForce_ += f * mass_;
        break;
      case ForceMode::Impulse:
        velocity_ += f / mass_;
        break;
      case ForceMode::VelocityChange:
        velocity_ += f;
        break;
    }
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(ToBt(f));
      break;
    case ForceMode::Acceleration:
      b->applyCentralForce(ToBt(f * mass_));
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(ToBt(f));
      break;
    case ForceMode::VelocityChange:
      // Bullet divides an impulse by the mass, so multiplying first makes the change independent
      // of it.
      b->applyCentralImpulse(ToBt(f * mass_));
      break;
  }
  // Applying a force does not wake a Bullet body by itself, and a sleeping one would not move.
  b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody* b = Live(rec_);
  const float step =
      gameObject() && gameObject()->world() ? gameObject()->world()->time.fixedDeltaTime : 0.02f;
  if (!b) {
    // The effect of an impulse depends on the inertia, which is not known here without a body, so
    // it is kept as the torque that gives it in one step: 1 over 0.02 s is 50.
    if (mode == ForceMode::Force || mode == ForceMode::Impulse)
      pendingTorque_ += mode == ForceMode::Force ? t : t / step;
    else
      angularVelocity_ += mode == ForceMode::VelocityChange ? t : t * step;
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(ToBt(t));
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(ToBt(t));
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor());
      break;
    case ForceMode::Acceleration:
      b->setAngularVelocity(b->getAngularVelocity() + ToBt(t * step) * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::MovePosition(const Vec3& p) {
  // rec_ is tested, not the Bullet body: a registered body that is not built yet still queues its
  // move, and a later call replaces an earlier one.
  if (!rec_) {
    if (gameObject()) gameObject()->SetPosition(p);
    return;
  }
  rec_->hasMovePos = true;
  rec_->movePos = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  if (!rec_) {
    if (gameObject()) gameObject()->SetRotation(q);
    return;
  }
  rec_->hasMoveRot = true;
  rec_->moveRot = glm::normalize(q);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* b = Live(rec_);
  return b && !kinematic_ && !b->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Live(rec_)) b->activate(true);
}

}  // namespace eng
