#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

btScalar SmallerFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return std::min(a->getFriction(), b->getFriction());
}
btScalar LargerBounciness(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

int LayerOf(const GameObject* g) { return std::clamp(g->layer(), 0, 31); }

float DragToDamping(float drag) {
  return std::clamp(1.f - std::exp(-std::max(drag, 0.f)), 0.f, 1.f);
}

bool IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1.f) < 1e-6f;
}

btVector3 LinearFactor(Freeze f) {
  return {Has(f, Freeze::PositionX) ? 0.f : 1.f, Has(f, Freeze::PositionY) ? 0.f : 1.f,
          Has(f, Freeze::PositionZ) ? 0.f : 1.f};
}
btVector3 AngularFactor(Freeze f) {
  return {Has(f, Freeze::RotationX) ? 0.f : 1.f, Has(f, Freeze::RotationY) ? 0.f : 1.f,
          Has(f, Freeze::RotationZ) ? 0.f : 1.f};
}

}  // namespace

// ---- Bullet's world ---------------------------------------------------------------------------

void physics_detail::DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (btRigidBody* b = m_nonStaticRigidBodies[i]; b->isActive()) updateSingleAabb(b);
}

void physics_detail::DynamicsWorld::saveKinematicState(btScalar timeStep) {
  // A body's kind never changes while it is in the world (a new one is built instead).
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (btRigidBody* b = m_nonStaticRigidBodies[i];
        b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject())
      b->saveKinematicState(timeStep);
}

// ---- Impl: structure ------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  layerMatrix.fill(0xFFFFFFFFu);
  filter.matrix = &layerMatrix;
  dyn.getPairCache()->setOverlapFilterCallback(&filter);
  dyn.setGravity(btVector3(0.f, -9.81f, 0.f));
  // Static objects are refreshed by hand when game code moves them.
  dyn.setForceUpdateAllAabbs(false);
  // Resting contacts start each step from the whole of the last step's push. Starting from a
  // part of it, the friction that holds a box on the box under it falls short every step and
  // the box slips: an awake pile crept by centimetres a minute, the top box most.
  dyn.getSolverInfo().m_warmstartingFactor = 1.f;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) DropBodyObjects(*b);
  for (auto& r : colliders) DropColliderObject(*r);
}

BodyRec* PhysicsWorld::Impl::FindBodyFor(const Collider* c) const {
  for (const GameObject* g = c->gameObject(); g; g = g->parent())
    for (const auto& comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec_ && rb->physics_ == &owner)
        return rb->rec_;
  return nullptr;
}

void PhysicsWorld::Impl::Resolve(ColliderRec& r) {
  BodyRec* nb = FindBodyFor(r.collider);
  if (nb != r.body) {
    if (r.body) {
      std::erase(r.body->solids, &r);
      std::erase(r.body->triggers, &r);
      r.body->dirty = true;
    }
    DropColliderObject(r);
    r.body = nb;
    if (nb) {
      (r.collider->isTrigger() ? nb->triggers : nb->solids).push_back(&r);
      nb->dirty = true;
    }
    r.shapeDirty = true;
  }
  if (r.body && r.shapeDirty) r.body->dirty = true;
}

void PhysicsWorld::Impl::SyncStructure() {
  if (!structureDirty) return;
  structureDirty = false;
  for (auto& r : colliders) Resolve(*r);
  // All old compounds go before any shape is remade: they point at the colliders' shapes.
  for (auto& b : bodies)
    if (b->dirty) DropBodyObjects(*b);
  for (auto& b : bodies)
    if (b->dirty) BuildBody(*b);
  for (auto& r : colliders)
    if (!r->body && (r->shapeDirty || !r->object)) BuildStatic(*r);
}

void PhysicsWorld::Impl::DropColliderObject(ColliderRec& r) {
  if (!r.object) return;
  dyn.removeCollisionObject(r.object.get());
  r.object.reset();
}

void PhysicsWorld::Impl::DropBodyObjects(BodyRec& b) {
  for (ColliderRec* t : b.triggers) DropColliderObject(*t);
  if (b.body) {
    // Motion and pending pushes wait in the component for the next Bullet body.
    Rigidbody& rb = *b.rb;
    rb.velocity_ = ToVec(b.body->getLinearVelocity());
    rb.angularVelocity_ = ToVec(b.body->getAngularVelocity());
    rb.pendingForce_ += ToVec(b.body->getTotalForce());
    rb.pendingTorque_ += ToVec(b.body->getTotalTorque());
    dyn.removeRigidBody(b.body.get());
    b.body.reset();
  }
  b.compound.reset();
  b.empty.reset();
}

void PhysicsWorld::Impl::BuildStatic(ColliderRec& r) {
  DropColliderObject(r);
  GameObject* g = r.collider->gameObject();
  const ShapeFrame f = r.collider->frame();
  if (r.shapeDirty || !r.shape || f.scale != r.bakedScale)
    r.shape = MakeShape(r.collider->shapeDesc(f.scale), r.mesh, false);
  r.bakedScale = f.scale;
  r.shapeDirty = false;
  r.layer = LayerOf(g);
  r.trigger = r.collider->isTrigger();
  r.child = -1;
  r.chain.Capture(g, nullptr);
  if (!r.shape) return;  // nothing to collide with, as an empty mesh
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(r.shape.get());
  const btTransform t = ToBt(f.position, f.rotation);
  o->setWorldTransform(t);
  o->setInterpolationWorldTransform(t);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->setFriction(r.collider->friction());
  o->setRestitution(r.collider->bounciness());
  o->setUserPointer(&r);
  o->setUserIndex(kTagCollider);
  dyn.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  o->setActivationState(ISLAND_SLEEPING);
  r.object = std::move(o);
  WakeAll();
}

void PhysicsWorld::Impl::BuildBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  DropBodyObjects(b);
  const btVector3 linVel = ToBt(rb.velocity_), angVel = ToBt(rb.angularVelocity_);
  const btVector3 force = ToBt(rb.pendingForce_), torque = ToBt(rb.pendingTorque_);
  rb.pendingForce_ = rb.pendingTorque_ = Vec3(0.f);

  GameObject* go = rb.gameObject();
  const btTransform bodyT = ToBt(go->position(), go->rotation());
  const btTransform inv = bodyT.inverse();
  const bool kinematic = rb.isKinematic();
  b.layer = LayerOf(go);
  b.bakedScale = glm::abs(go->lossyScale());
  b.chain.Capture(go, nullptr);

  auto prepare = [&](ColliderRec& r, bool convex) {
    const ShapeFrame f = r.collider->frame();
    if (r.shapeDirty || !r.shape || f.scale != r.bakedScale)
      r.shape = MakeShape(r.collider->shapeDesc(f.scale), r.mesh, convex);
    r.bakedScale = f.scale;
    r.shapeDirty = false;
    r.local = inv * ToBt(f.position, f.rotation);
    r.layer = LayerOf(r.collider->gameObject());
    r.trigger = r.collider->isTrigger();
    r.chain.Capture(r.collider->gameObject(), go);
  };

  std::vector<ColliderRec*> children;
  for (ColliderRec* r : b.solids) {
    prepare(*r, !kinematic);
    r->child = -1;
    if (r->shape) {
      r->child = static_cast<int>(children.size());
      children.push_back(r);
    }
  }
  // The centre of mass the body was given (in the object's frame, scaled with it); kinematic
  // bodies are moved by their origin and keep it there.
  const btVector3 centre =
      kinematic ? btVector3(0.f, 0.f, 0.f) : ToBt(rb.centerOfMass() * go->lossyScale());
  b.massCentre = btTransform(btQuaternion::getIdentity(), centre);
  const btTransform toCentre = b.massCentre.inverse();
  for (ColliderRec* r : children) r->local = toCentre * r->local;
  const btTransform massT = bodyT * b.massCentre;
  btCollisionShape* shape = nullptr;
  if (children.size() == 1 && IsIdentity(children[0]->local)) {
    shape = children[0]->shape.get();
  } else if (children.empty()) {
    b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
  } else {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    for (ColliderRec* r : children) b.compound->addChildShape(r->local, r->shape.get());
    shape = b.compound.get();
  }
  b.children = std::move(children);

  const float mass = kinematic ? 0.f : std::max(rb.mass(), 1e-4f);
  btVector3 inertia(0.f, 0.f, 0.f);
  if (!kinematic) {
    if (b.children.empty())
      inertia = btVector3(1.f, 1.f, 1.f) * (0.1f * mass);
    else
      shape->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = massT;
  info.m_linearDamping = DragToDamping(rb.drag());
  info.m_angularDamping = DragToDamping(rb.angularDrag());
  if (!b.children.empty()) {
    info.m_friction = b.children[0]->collider->friction();
    info.m_restitution = b.children[0]->collider->bounciness();
  }
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserPointer(&b);
  body.setUserIndex(kTagBody);
  if (kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setActivationState(DISABLE_DEACTIVATION);
  }
  if (!rb.useGravity()) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  dyn.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!rb.useGravity()) body.setGravity(btVector3(0.f, 0.f, 0.f));
  body.setLinearFactor(LinearFactor(rb.constraints()));
  body.setAngularFactor(AngularFactor(rb.constraints()));
  if (!kinematic) {
    body.setLinearVelocity(linVel * body.getLinearFactor());
    body.setAngularVelocity(angVel * body.getAngularFactor());
    body.applyCentralForce(force);
    body.applyTorque(torque);
    // Sweep fast bodies so that they cannot pass through thin walls in one step.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float smallest = std::max(std::min(half.x(), std::min(half.y(), half.z())), 0.01f);
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.8f);
  }

  for (ColliderRec* r : b.triggers) {
    prepare(*r, false);
    r->local = toCentre * r->local;
    r->child = -1;
    if (!r->shape) continue;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(r->shape.get());
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->setWorldTransform(massT * r->local);
    o->setInterpolationWorldTransform(massT * r->local);
    o->setUserPointer(r);
    o->setUserIndex(kTagCollider);
    dyn.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o->setActivationState(DISABLE_DEACTIVATION);
    r->object = std::move(o);
  }
  b.dirty = false;
}

void PhysicsWorld::Impl::PlaceTriggers(BodyRec& b) {
  if (!b.body) return;
  const btTransform& t = b.body->getWorldTransform();
  for (ColliderRec* r : b.triggers)
    if (r->object) {
      r->object->setWorldTransform(t * r->local);
      r->object->setInterpolationWorldTransform(t * r->local);
      dyn.updateSingleAabb(r->object.get());
    }
}

void PhysicsWorld::Impl::WakeAll() {
  for (auto& b : bodies)
    if (b->body && !b->rb->isKinematic()) b->body->activate(true);
}

// ---- Impl: poses ----------------------------------------------------------------------------

// Only records at or below an object whose transform, parent or layer changed can have a pose
// or layer that differs from what Bullet has. They are taken in registration order, so Bullet
// gets the same updates in the same order as from a pass over every record.
void PhysicsWorld::Impl::CollectMoved() {
  owner.world().moved.Take(movedObjects);
  movedColliders.clear();
  movedBodies.clear();
  if (movedObjects.empty()) return;
  if (movedObjects.size() * 4 > colliders.size() + bodies.size()) {
    // Much of the world moved (a scene just built): each record looks up its own chain, which
    // spares a type test of every component below every moved object.
    const std::unordered_set<const GameObject*> moved(movedObjects.begin(), movedObjects.end());
    auto below = [&](const GameObject* g) {
      for (; g; g = g->parent())
        if (moved.count(g) > 0) return true;
      return false;
    };
    for (const auto& r : colliders)
      if (below(r->collider->gameObject())) movedColliders.push_back(r.get());
    for (const auto& b : bodies)
      if (below(b->rb->gameObject())) movedBodies.push_back(b.get());
    return;  // in registration order already
  }
  const std::uint64_t stamp = ++poseSyncs;
  // A posed figure notes many nested objects each frame: walk each tree once, from the highest
  // moved object in it.
  walk.clear();
  if (movedObjects.size() > 1) {
    movedSet.clear();
    movedSet.insert(movedObjects.begin(), movedObjects.end());
    for (const GameObject* g : movedObjects) {
      bool covered = false;
      for (const GameObject* a = g->parent(); a && !covered; a = a->parent())
        covered = movedSet.count(a) > 0;
      if (!covered) walk.push_back(g);
    }
  } else {
    walk.assign(movedObjects.begin(), movedObjects.end());
  }
  while (!walk.empty()) {
    const GameObject* g = walk.back();
    walk.pop_back();
    for (const auto& comp : g->components()) {
      if (comp->engineKind() == Component::EngineKind::Collider) {
        auto* c = static_cast<Collider*>(comp.get());
        if (ColliderRec* r = c->rec_; r && c->physics_ == &owner && r->seenIn != stamp) {
          r->seenIn = stamp;
          movedColliders.push_back(r);
        }
      } else if (comp->engineKind() == Component::EngineKind::Rigidbody) {
        auto* rb = static_cast<Rigidbody*>(comp.get());
        if (BodyRec* b = rb->rec_; b && rb->physics_ == &owner && b->seenIn != stamp) {
          b->seenIn = stamp;
          movedBodies.push_back(b);
        }
      }
    }
    for (const auto& ch : g->children()) walk.push_back(ch.get());
  }
  std::sort(movedColliders.begin(), movedColliders.end(),
            [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
  std::sort(movedBodies.begin(), movedBodies.end(),
            [](const BodyRec* a, const BodyRec* b) { return a->serial < b->serial; });
}

void PhysicsWorld::Impl::SyncPoses() {
  SyncStructure();
  CollectMoved();
  bool staticMoved = false;
  for (ColliderRec* rp : movedColliders) {
    ColliderRec& r = *rp;
    GameObject* g = r.collider->gameObject();
    const GameObject* stop = r.body ? r.body->rb->gameObject() : nullptr;
    const auto change = r.chain.Compare(g, stop);
    if (const int layer = LayerOf(g); layer != r.layer) {
      r.layer = layer;
      if (r.object) dyn.refreshBroadphaseProxy(r.object.get());
    }
    if (change == PoseChain::Change::None) continue;
    if (change == PoseChain::Change::Reparented || r.body) {
      // A new parent may bring a new body; a body's child that moved changes the body's shape.
      r.shapeDirty = true;
      structureDirty = true;
      continue;
    }
    const ShapeFrame f = r.collider->frame();
    if (f.scale != r.bakedScale) {
      r.shapeDirty = true;
      structureDirty = true;
      continue;
    }
    r.chain.Capture(g, nullptr);
    if (!r.object) continue;
    const btTransform t = ToBt(f.position, f.rotation);
    r.object->setWorldTransform(t);
    r.object->setInterpolationWorldTransform(t);
    dyn.updateSingleAabb(r.object.get());
    staticMoved = true;
  }
  for (BodyRec* bp : movedBodies) {
    BodyRec& b = *bp;
    if (!b.body) continue;
    GameObject* go = b.rb->gameObject();
    if (const int layer = LayerOf(go); layer != b.layer) {
      b.layer = layer;
      dyn.refreshBroadphaseProxy(b.body.get());
    }
    if (b.chain.Compare(go, nullptr) == PoseChain::Change::None) continue;
    if (glm::abs(go->lossyScale()) != b.bakedScale) {
      for (ColliderRec* r : b.solids) r->shapeDirty = true;
      for (ColliderRec* r : b.triggers) r->shapeDirty = true;
      b.dirty = true;
      structureDirty = true;
      continue;
    }
    // Moved by game code: the body jumps there, keeping its velocity.
    const btTransform t = ToBt(go->position(), go->rotation()) * b.massCentre;
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    if (!b.rb->isKinematic()) b.body->activate(true);
    dyn.updateSingleAabb(b.body.get());
    PlaceTriggers(b);
    b.chain.Capture(go, nullptr);
    staticMoved = staticMoved || b.rb->isKinematic();
  }
  SyncStructure();
  if (staticMoved) WakeAll();
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    if (!b.body) continue;
    GameObject* go = b.rb->gameObject();
    const bool moved = b.hasMovePos || b.hasMoveRot;
    b.hasMovePos = b.hasMoveRot = false;
    if (b.rb->isKinematic() && !moved) continue;
    if (!b.rb->isKinematic() && !b.body->isActive()) continue;
    // The world transform, not a motion state: that would lag one step behind.
    const btTransform t = b.body->getWorldTransform() * b.massCentre.inverse();
    go->SetPosition(ToVec(t.getOrigin()));
    go->SetRotation(ToQuat(t.getRotation()));
    b.chain.Capture(go, nullptr);
    PlaceTriggers(b);
  }
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {}

std::unique_ptr<PhysicsWorld> PhysicsWorld::Create(World& world) {
  static const bool kCombineRules = [] {
    gCalculateCombinedFrictionCallback = &SmallerFriction;
    gCalculateCombinedRestitutionCallback = &LargerBounciness;
    // Contacts found this far ahead (times a shape's size) stop a body before it gets into a
    // wall, instead of pushing it out afterwards: 5 units/s is 0.1 per step.
    gContactBreakingThreshold = 0.1f;
    return true;
  }();
  (void)kCombineRules;
  std::unique_ptr<PhysicsWorld> pw(new PhysicsWorld(world));
  world.AddSystem(pw.get());
  world.SetService<PhysicsWorld>(pw.get());
  world.moved.Follow(true);
  // Components that were enabled before the physics world existed.
  for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>())
    if (rb->isActiveAndEnabled()) pw->Register(rb);
  for (Collider* c : world.FindObjectsOfType<Collider>())
    if (c->isActiveAndEnabled()) pw->Register(c);
  return pw;
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveSystem(this);
  world_.moved.Follow(false);
  if (world_.service<PhysicsWorld>() == this) world_.SetService<PhysicsWorld>(nullptr);
  for (auto& b : impl_->bodies) impl_->DropBodyObjects(*b);
  for (auto& b : impl_->bodies) {
    b->rb->rec_ = nullptr;
    b->rb->physics_ = nullptr;
  }
  for (auto& r : impl_->colliders) {
    r->collider->rec_ = nullptr;
    r->collider->physics_ = nullptr;
  }
  impl_.reset();
}

Vec3 PhysicsWorld::gravity() const { return ToVec(impl_->dyn.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->dyn.setGravity(ToBt(g));
  for (auto& b : impl_->bodies)
    if (b->body && b->rb->useGravity()) b->body->setGravity(ToBt(g));
  impl_->WakeAll();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->layerMatrix[static_cast<std::size_t>(x)] &= ~(1u << y);
    else
      impl_->layerMatrix[static_cast<std::size_t>(x)] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  // Pairs already found were filtered by the old rule.
  auto& objects = impl_->dyn.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) impl_->dyn.refreshBroadphaseProxy(objects[i]);
  impl_->WakeAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMatrix[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

std::uint32_t PhysicsWorld::GetMask(std::initializer_list<std::string_view> layerNames) const {
  std::uint32_t mask = 0;
  for (std::string_view name : layerNames) mask |= LayerBit(world_.NameToLayer(name));
  return mask;
}

void PhysicsWorld::SyncTransforms() { impl_->SyncPoses(); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::Simulate(float dt) {
  if (!(dt > 0.f)) return;
  Impl& m = *impl_;
  m.SyncPoses();
  for (auto& bp : m.bodies) {
    BodyRec& b = *bp;
    if (!b.body || !(b.hasMovePos || b.hasMoveRot)) continue;
    // The moves are the object's pose; the body's frame sits at its centre of mass.
    btTransform t = b.body->getWorldTransform() * b.massCentre.inverse();
    if (b.hasMovePos) t.setOrigin(ToBt(b.movePos));
    if (b.hasMoveRot) t.setRotation(ToBt(b.moveRot));
    t = t * b.massCentre;
    // A kinematic body keeps its old interpolation transform, so Bullet gives it the
    // velocity that carries it there and it pushes what stands in the way.
    b.body->setWorldTransform(t);
    if (!b.rb->isKinematic()) {
      b.body->setInterpolationWorldTransform(t);
      b.body->activate(true);
    }
    m.dyn.updateSingleAabb(b.body.get());
    m.PlaceTriggers(b);
  }
  for (auto& bp : m.bodies)
    if (bp->body) bp->preStepVel = bp->body->getLinearVelocity();
  m.dyn.stepSimulation(dt, 0, dt);
  m.WriteBack();
  m.UpdateContacts();
}

// ---- Registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
  if (c->rec_) return;
  auto r = std::make_unique<ColliderRec>();
  r->collider = c;
  r->serial = impl_->nextSerial++;
  r->trigger = c->isTrigger();
  r->layer = LayerOf(c->gameObject());
  c->rec_ = r.get();
  c->physics_ = this;
  impl_->colliders.push_back(std::move(r));
  impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Collider* c, bool raiseExits) {
  ColliderRec* r = c->rec_;
  if (!r) return;
  std::vector<PairState> exits = impl_->TakePairsOf({r->serial});
  BodyRec* body = r->body;
  impl_->DropColliderObject(*r);
  if (body) {
    std::erase(body->solids, r);
    std::erase(body->triggers, r);
    // The body's shape may point at this collider's shape, which goes away now.
    impl_->BuildBody(*body);
  } else {
    impl_->WakeAll();
  }
  c->rec_ = nullptr;
  c->physics_ = nullptr;
  std::erase_if(impl_->colliders, [r](const auto& p) { return p.get() == r; });
  if (raiseExits)
    for (const PairState& st : exits) impl_->Raise(st, false, {});
}

void PhysicsWorld::Register(Rigidbody* rb) {
  if (rb->rec_) return;
  auto b = std::make_unique<BodyRec>();
  b->rb = rb;
  b->serial = impl_->nextBodySerial++;
  b->layer = LayerOf(rb->gameObject());
  rb->rec_ = b.get();
  rb->physics_ = this;
  impl_->bodies.push_back(std::move(b));
  // Colliders already registered may belong to it now: the next sync finds out.
  impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
  BodyRec* b = rb->rec_;
  if (!b) return;
  impl_->DropBodyObjects(*b);
  for (ColliderRec* r : b->solids) {
    r->body = nullptr;
    r->shapeDirty = true;
  }
  for (ColliderRec* r : b->triggers) {
    r->body = nullptr;
    r->shapeDirty = true;
  }
  rb->rec_ = nullptr;
  rb->physics_ = nullptr;
  std::erase_if(impl_->bodies, [b](const auto& p) { return p.get() == b; });
  impl_->structureDirty = true;
  impl_->WakeAll();
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  if (!c->rec_) return;
  c->rec_->shapeDirty = true;
  if (c->rec_->body) c->rec_->body->dirty = true;
  impl_->structureDirty = true;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* rb) {
  BodyRec* b = rb->rec_;
  if (!b) return;
  // A simulated body needs convex shapes where a kinematic one may keep meshes.
  for (ColliderRec* r : b->solids) r->shapeDirty = true;
  b->dirty = true;
  impl_->structureDirty = true;
  impl_->SyncStructure();
}

void PhysicsWorld::OnObjectsRemoved(const std::vector<GameObject*>& tree) {
  Impl& m = *impl_;
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  if (tree.size() * 4 < m.colliders.size() + m.bodies.size()) {
    // A few objects: their components are looked at.
    for (const GameObject* o : tree)
      for (const auto& comp : o->components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physics_ == this)
          colliders.push_back(c);
        else if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physics_ == this)
          bodies.push_back(rb);
      }
    // In registration order, as from the sweep below.
    std::sort(colliders.begin(), colliders.end(), [](const Collider* a, const Collider* b) {
      return a->rec_->serial < b->rec_->serial;
    });
    std::sort(bodies.begin(), bodies.end(), [](const Rigidbody* a, const Rigidbody* b) {
      return a->rec_->serial < b->rec_->serial;
    });
  } else {
    // Much of the world (a scene unloading): the records are swept instead, which spares a
    // type test of every component of every object.
    const std::unordered_set<const GameObject*> going(tree.begin(), tree.end());
    for (const auto& r : m.colliders)
      if (going.count(r->collider->gameObject()) > 0) colliders.push_back(r->collider);
    for (const auto& b : m.bodies)
      if (going.count(b->rb->gameObject()) > 0) bodies.push_back(b->rb);
  }
  if (colliders.empty() && bodies.empty()) return;
  std::vector<std::uint64_t> serials;
  serials.reserve(colliders.size());
  for (Collider* c : colliders) serials.push_back(c->rec_->serial);
  std::sort(serials.begin(), serials.end());
  // Only the side that stays hears about the contacts that end.
  std::vector<PairState> exits = m.TakePairsOf(serials);
  // A whole tree at once: each list is swept once and the others woken once, where one
  // Unregister after another would sweep and wake for every collider of a big scene.
  for (Rigidbody* rb : bodies) {
    BodyRec* b = rb->rec_;
    m.DropBodyObjects(*b);
    for (ColliderRec* r : b->solids) r->body = nullptr;
    for (ColliderRec* r : b->triggers) r->body = nullptr;
    b->solids.clear();
    b->triggers.clear();
    b->gone = true;
    rb->rec_ = nullptr;
    rb->physics_ = nullptr;
  }
  std::vector<BodyRec*> rebuild;
  bool wake = !bodies.empty();
  for (Collider* c : colliders) {
    ColliderRec* r = c->rec_;
    m.DropColliderObject(*r);
    if (BodyRec* body = r->body) {
      std::erase(body->solids, r);
      std::erase(body->triggers, r);
      rebuild.push_back(body);
    } else {
      wake = true;
    }
    r->gone = true;
    c->rec_ = nullptr;
    c->physics_ = nullptr;
  }
  // The bodies that stay may point at shapes of colliders that go: rebuilt before those go.
  std::sort(rebuild.begin(), rebuild.end(),
            [](const BodyRec* a, const BodyRec* b) { return a->serial < b->serial; });
  rebuild.erase(std::unique(rebuild.begin(), rebuild.end()), rebuild.end());
  for (BodyRec* b : rebuild) m.BuildBody(*b);
  std::erase_if(m.colliders, [](const auto& p) { return p->gone; });
  std::erase_if(m.bodies, [](const auto& p) { return p->gone; });
  if (!bodies.empty()) m.structureDirty = true;
  if (wake) m.WakeAll();
  const std::vector<const Collider*> silent(colliders.begin(), colliders.end());
  for (const PairState& st : exits) m.Raise(st, false, silent);
}

}  // namespace eng
