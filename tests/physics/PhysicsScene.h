#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

// Writes down every contact event the object hears, as "+other" / "-other" for collisions
// and "T+other" / "T-other" for triggers.
struct ContactLog : eng::ComponentT<ContactLog> {
  static constexpr const char* kTypeName = "ContactLog";
  std::vector<std::string> events;
  eng::Collision lastEnter;
  void OnCollisionEnter(const eng::Collision& c) override {
    events.push_back("+" + c.gameObject->name());
    lastEnter = c;
  }
  void OnCollisionExit(const eng::Collision& c) override {
    events.push_back("-" + c.gameObject->name());
  }
  void OnTriggerEnter(eng::Collider* c) override {
    events.push_back("T+" + c->gameObject()->name());
  }
  void OnTriggerExit(eng::Collider* c) override {
    events.push_back("T-" + c->gameObject()->name());
  }
};

using Events = std::vector<std::string>;

class PhysicsScene : public ::testing::Test {
 protected:
  eng::World world;
  std::unique_ptr<eng::PhysicsWorld> physics = eng::PhysicsWorld::Create(world);

  eng::GameObject* Box(const std::string& name, const eng::Vec3& pos, const eng::Vec3& size,
                       eng::GameObject* parent = nullptr) {
    eng::GameObject* g = world.CreateObject(name, parent);
    g->SetPosition(pos);
    g->AddComponent<eng::BoxCollider>(size);
    return g;
  }
  eng::GameObject* Floor(float halfSize = 20.f) {
    return Box("floor", {0.f, -0.5f, 0.f}, {2.f * halfSize, 1.f, 2.f * halfSize});
  }
  static eng::Rigidbody* Body(eng::GameObject* g, bool kinematic = false) {
    auto* rb = g->AddComponent<eng::Rigidbody>();
    rb->SetKinematic(kinematic);
    return rb;
  }
};

}  // namespace physics_test
