#include <gtest/gtest.h>

#include <algorithm>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using eng::Vec3;

class ContactsTest : public PhysicsScene {};

// Carries a kinematic body across the scene at a steady speed.
struct Carrier : eng::ComponentT<Carrier> {
  static constexpr const char* kTypeName = "Carrier";
  Vec3 step{0.f};
  void FixedUpdate() override {
    gameObject()->GetComponent<eng::Rigidbody>()->MovePosition(gameObject()->position() + step);
  }
};

TEST_F(ContactsTest, PassingThroughATriggerEntersAndExitsOnceEach) {
  struct Case {
    const char* name;
    bool falls;  // a simulated body falling through, or a kinematic one carried across
  };
  for (const Case c : {Case{"carried", false}, Case{"falling", true}}) {
    SCOPED_TRACE(c.name);
    eng::GameObject* floor = Floor();
    eng::GameObject* zone = Box("zone", {0.f, 2.f, 0.f}, {2.f, 1.f, 2.f});
    zone->GetComponent<eng::BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();

    eng::GameObject* mover = world.CreateObject("mover");
    mover->AddComponent<eng::SphereCollider>(0.3f);
    auto* moverLog = mover->AddComponent<ContactLog>();
    if (c.falls) {
      mover->SetPosition({0.f, 4.f, 0.f});
      Body(mover);
    } else {
      mover->SetPosition({-3.f, 2.f, 0.f});
      Body(mover, true);
      mover->AddComponent<Carrier>()->step = {0.04f, 0.f, 0.f};
    }
    world.Step(3.0);
    EXPECT_EQ(zoneLog->events, (Events{"T+mover", "T-mover"}));
    if (c.falls) {
      // The trigger does not hold the body up; the floor does.
      EXPECT_EQ(moverLog->events, (Events{"T+zone", "T-zone", "+floor"}));
      EXPECT_NEAR(mover->position().y, 0.3f, 0.02f);
    } else {
      EXPECT_EQ(moverLog->events, (Events{"T+zone", "T-zone"}));
      EXPECT_NEAR(mover->position().x, -3.f + 0.04f * 150.f, 1e-3f);
    }
    world.DestroyImmediate(mover);
    world.DestroyImmediate(zone);
    world.DestroyImmediate(floor);
  }
}

TEST_F(ContactsTest, ContactsEndAtOnceWhenAColliderGoesAway) {
  enum class How { DisableCollider, DeactivateObject, DestroyObject };
  struct Case {
    const char* name;
    How how;
    Events boxHears;  // the leaving side, when it can still hear
  };
  const Case cases[] = {{"disable collider", How::DisableCollider, {"T+zone", "T-zone"}},
                        {"deactivate object", How::DeactivateObject, {"T+zone"}},
                        {"destroy object", How::DestroyObject, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* zone = Box("zone", {0.f, 0.f, 0.f}, Vec3(4.f));
    zone->GetComponent<eng::BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    eng::GameObject* box = Box("box", {0.f, 0.f, 0.f}, Vec3(1.f));
    Body(box, true);
    auto* boxLog = box->AddComponent<ContactLog>();
    world.Step(0.1);
    ASSERT_EQ(zoneLog->events, (Events{"T+box"}));

    switch (c.how) {
      case How::DisableCollider:
        box->GetComponent<eng::BoxCollider>()->SetEnabled(false);
        break;
      case How::DeactivateObject:
        box->SetActive(false);
        break;
      case How::DestroyObject:
        world.DestroyImmediate(box);
        break;
    }
    EXPECT_EQ(zoneLog->events, (Events{"T+box", "T-box"}));  // at once, not after a step
    if (c.how != How::DestroyObject) {
      EXPECT_EQ(boxLog->events, c.boxHears);
    }
    world.Step(0.5);
    EXPECT_EQ(zoneLog->events, (Events{"T+box", "T-box"}));
    auto hit = physics->Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, eng::kAllLayers, false);
    EXPECT_FALSE(hit) << hit->gameObject->name();

    if (c.how == How::DisableCollider) {
      box->GetComponent<eng::BoxCollider>()->SetEnabled(true);
      world.Step(0.1);
      EXPECT_EQ(zoneLog->events, (Events{"T+box", "T-box", "T+box"}));
      EXPECT_TRUE(
          physics->Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, eng::kAllLayers, false));
    }
    world.DestroyImmediate(zone);
    if (c.how != How::DestroyObject) world.DestroyImmediate(box);
  }
}

TEST_F(ContactsTest, ATriggerOnACarriedRackFollowsItAndReportsToTheRack) {
  // The floor area racks may stand on, a trigger that the other rack stands in.
  Box("zone", {0.f, 0.f, 0.f}, {10.f, 0.2f, 10.f})
      ->GetComponent<eng::BoxCollider>()
      ->SetTrigger(true);
  auto* otherLog = Box("other rack", {3.f, 0.5f, 0.f}, Vec3(1.f))->AddComponent<ContactLog>();
  eng::GameObject* rack = world.CreateObject("rack");
  Body(rack, true);
  auto* rackLog = rack->AddComponent<ContactLog>();
  Box("frame", {0.f, 0.5f, 0.f}, Vec3(1.f), rack);
  eng::GameObject* volume = Box("volume", {0.f, 0.5f, 0.f}, Vec3(1.2f), rack);
  volume->GetComponent<eng::BoxCollider>()->SetTrigger(true);

  // Game code moves the rack's object, as the carrying routine does after each step. The solid
  // frame touches the other rack too, but without a simulated body that raises no collision.
  const Vec3 stops[] = {{0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 5.f, 0.f}};
  // Frame and volume both stand in the zone: one event for each of them.
  const Events expected[] = {
      {"T+zone", "T+zone"},
      {"T+zone", "T+zone", "T+other rack"},
      {"T+zone", "T+zone", "T+other rack", "T-other rack"},
      {"T+zone", "T+zone", "T+other rack", "T-other rack", "T-zone", "T-zone"}};
  for (int i = 0; i < 4; ++i) {
    rack->SetPosition(stops[i]);
    world.Step(0.1);
    EXPECT_EQ(rackLog->events, expected[i]) << "stop " << i;
  }
  // Two static colliders never meet, trigger or not.
  EXPECT_EQ(otherLog->events, (Events{"T+volume", "T-volume"}));
}

// Removes the other object as soon as it is touched, as a garbage bin does with a box.
struct Bin : eng::ComponentT<Bin> {
  static constexpr const char* kTypeName = "Bin";
  int swallowed = 0;
  void OnCollisionEnter(const eng::Collision& c) override {
    ++swallowed;
    world().DestroyImmediate(c.gameObject);
  }
};

TEST_F(ContactsTest, AHandlerMayRemoveTheOtherBody) {
  eng::GameObject* bin = Box("bin", {0.f, 0.f, 0.f}, {2.f, 1.f, 2.f});
  auto* swallow = bin->AddComponent<Bin>();
  auto* binLog = bin->AddComponent<ContactLog>();
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* box = Box("box", {0.6f * static_cast<float>(i - 1), 2.f, 0.f}, Vec3(0.4f));
    Body(box);
    box->AddComponent<ContactLog>();
  }
  world.Step(1.5);
  EXPECT_EQ(swallow->swallowed, 3);
  EXPECT_EQ(world.Find("box"), nullptr);
  // Listeners after the bin hear no enter from a box that is already gone.
  EXPECT_EQ(std::count(binLog->events.begin(), binLog->events.end(), "+box"), 0);
  EXPECT_EQ(physics->bodyCount(), 0u);
}

int g_exits = 0;
struct ExitCounter : eng::ComponentT<ExitCounter> {
  static constexpr const char* kTypeName = "ExitCounter";
  void OnCollisionExit(const eng::Collision&) override { ++g_exits; }
};

TEST_F(ContactsTest, UnloadingTheSceneRaisesNothing) {
  g_exits = 0;
  Floor()->AddComponent<ExitCounter>();
  eng::GameObject* crate = Box("crate", {0.f, 0.3f, 0.f}, Vec3(0.5f));
  Body(crate);
  crate->AddComponent<ExitCounter>();
  world.RegisterScene(1, "empty", [](eng::World&, eng::Scene&) {});
  world.Step(0.5);
  world.LoadScene(1);
  EXPECT_EQ(g_exits, 0);
  EXPECT_EQ(physics->colliderCount(), 0u);
  EXPECT_EQ(physics->bodyCount(), 0u);
}

}  // namespace
}  // namespace physics_test
