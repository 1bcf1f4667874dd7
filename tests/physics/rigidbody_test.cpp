#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using eng::Vec3;

class RigidbodyTest : public PhysicsScene {};

TEST_F(RigidbodyTest, FallingBoxLandsOnTheFloorWithOneContact) {
  for (const bool meshFloor : {false, true}) {
    SCOPED_TRACE(meshFloor ? "mesh floor" : "box floor");
    eng::GameObject* floor = nullptr;
    if (meshFloor) {
      floor = world.CreateObject("floor");
      floor->AddComponent<eng::MeshCollider>(
          std::vector<Vec3>{
              {-20.f, 0.f, -20.f}, {20.f, 0.f, -20.f}, {20.f, 0.f, 20.f}, {-20.f, 0.f, 20.f}},
          std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    } else {
      floor = Floor();
    }
    eng::GameObject* crate = Box("crate", {0.f, 3.f, 0.f}, Vec3(0.5f));
    Body(crate);
    auto* log = crate->AddComponent<ContactLog>();
    world.Step(3.0);
    EXPECT_NEAR(crate->position().y, 0.25f, 0.02f);
    EXPECT_NEAR(crate->position().x, 0.f, 1e-3f);
    EXPECT_LT(glm::length(crate->GetComponent<eng::Rigidbody>()->velocity()), 0.05f);
    EXPECT_EQ(log->events, (Events{"+floor"}));
    EXPECT_GT(log->lastEnter.normal.y, 0.9f);  // from the floor toward the crate
    EXPECT_EQ(log->lastEnter.rigidbody, nullptr);
    world.DestroyImmediate(crate);
    world.DestroyImmediate(floor);
  }
}

TEST_F(RigidbodyTest, ABodyAtRestWakesWhenItsFloorMovesAndIsFoundWhereItLands) {
  eng::GameObject* floor = Floor();
  eng::GameObject* crate = Box("crate", {0.f, 3.f, 0.f}, Vec3(0.5f));
  Body(crate);
  world.Step(5.0);  // long enough to fall asleep
  ASSERT_NEAR(crate->position().y, 0.25f, 0.02f);
  floor->SetPosition({0.f, -1.5f, 0.f});
  world.Step(2.0);
  EXPECT_NEAR(crate->position().y, -0.75f, 0.02f);
  // The body's bounds followed it down: a ray finds it at its new place, not the old.
  auto hit = physics->Raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject, crate);
  EXPECT_NEAR(hit->point.y, -0.5f, 0.02f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    eng::ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step with a force of 4 on a mass of 2
  };
  const Case cases[] = {{eng::ForceMode::Force, 0.04f},
                        {eng::ForceMode::Acceleration, 0.08f},
                        {eng::ForceMode::Impulse, 2.f},
                        {eng::ForceMode::VelocityChange, 4.f}};
  for (const Case& c : cases) {
    eng::GameObject* g = Box("b", {0.f, 0.f, 0.f}, Vec3(1.f));
    auto* rb = Body(g);
    rb->SetUseGravity(false);
    rb->SetMass(2.f);
    physics->SyncTransforms();
    rb->AddForce({4.f, 0.f, 0.f}, c.mode);
    physics->Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    physics->Simulate(0.02f);  // a force lasts one step only
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    world.DestroyImmediate(g);
  }
}

TEST_F(RigidbodyTest, KinematicBodyHoldsStillAndFallsOnceReleased) {
  eng::GameObject* box = Box("box", {0.f, 5.f, 0.f}, Vec3(1.f));
  auto* rb = Body(box, true);
  world.Step(0.5);
  EXPECT_FLOAT_EQ(box->position().y, 5.f);
  // Game code carries it elsewhere, then lets go and gives it a push, in one go.
  box->SetPosition({2.f, 6.f, 0.f});
  rb->SetKinematic(false);
  rb->AddForce({0.f, 0.f, 3.f}, eng::ForceMode::VelocityChange);
  world.Step(0.5);
  EXPECT_NEAR(box->position().y, 6.f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(box->position().x, 2.f, 1e-3f);
  EXPECT_NEAR(box->position().z, 1.5f, 0.05f);
}

TEST_F(RigidbodyTest, FrozenRotationAndGravityOffAreKept) {
  eng::GameObject* g = Box("spinner", {0.f, 2.f, 0.f}, Vec3(1.f));
  auto* rb = Body(g);
  rb->SetUseGravity(false);
  rb->SetFreezeRotation(true);
  rb->AddTorque({0.f, 50.f, 0.f}, eng::ForceMode::Impulse);
  rb->SetAngularVelocity({0.f, 3.f, 0.f});
  world.Step(0.5);
  EXPECT_FLOAT_EQ(g->position().y, 2.f);
  EXPECT_NEAR(glm::dot(g->rotation(), eng::Identity()), 1.f, 1e-5f);
  rb->SetFreezeRotation(false);
  rb->SetAngularVelocity({0.f, 3.f, 0.f});
  world.Step(0.5);
  EXPECT_LT(std::abs(glm::dot(g->rotation(), eng::Identity())), 0.999f);
}

// A box standing on its bottom face (the object's origin) and weighted at its middle spins
// about its middle: in the air the middle keeps its place, the origin goes round it. Moved by
// game code, it lands where it was put, and a box resting on the floor stays there.
TEST_F(RigidbodyTest, ABodyTurnsAboutTheCentreOfMassItWasGiven) {
  const Vec3 middle{0.f, 0.25f, 0.f};
  eng::GameObject* box = world.CreateObject("box");
  box->SetPosition({0.f, 3.f, 0.f});
  box->AddComponent<eng::BoxCollider>(Vec3(0.5f))->SetCenter(middle);
  auto* rb = Body(box);
  rb->SetCenterOfMass(middle);
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0.f);
  world.Step(world.time.fixedDeltaTime);
  rb->SetAngularVelocity({3.f, 0.f, 0.f});
  const Vec3 start = box->position() + box->rotation() * middle;
  for (int i = 0; i < 30; ++i) {
    world.Step(world.time.fixedDeltaTime);
    EXPECT_LT(glm::length(box->position() + box->rotation() * middle - start), 1e-3f) << i;
  }
  EXPECT_GT(glm::length(box->position() - Vec3(0.f, 3.f, 0.f)), 0.1f);  // the origin went round

  // Put down by game code on the floor, where it stays.
  Floor();
  rb->SetUseGravity(true);
  rb->SetAngularVelocity(Vec3(0.f));
  box->SetPosition({1.f, 0.f, 2.f});
  box->SetRotation(eng::Identity());
  world.Step(2.0);
  EXPECT_LT(glm::length(box->position() - Vec3(1.f, 0.f, 2.f)), 0.01f);
  EXPECT_GT(glm::dot(box->rotation() * Vec3(0.f, 1.f, 0.f), Vec3(0.f, 1.f, 0.f)), 0.9999f);
}

TEST_F(RigidbodyTest, CollidersOnChildrenFormOneBodyAndReportToBoth) {
  Floor();
  eng::GameObject* cart = world.CreateObject("cart");
  cart->SetPosition({0.f, 2.f, 0.f});
  Body(cart);
  auto* cartLog = cart->AddComponent<ContactLog>();
  eng::GameObject* left = Box("left", {-1.f, 2.f, 0.f}, Vec3(0.5f), cart);
  eng::GameObject* right = Box("right", {1.f, 2.f, 0.f}, Vec3(0.5f), cart);
  auto* leftLog = left->AddComponent<ContactLog>();
  world.Step(2.0);
  // Both halves rest on the floor together: one body, level.
  EXPECT_NEAR(left->position().y, 0.25f, 0.02f);
  EXPECT_NEAR(right->position().y, 0.25f, 0.02f);
  EXPECT_NEAR(right->position().x - left->position().x, 2.f, 1e-3f);
  EXPECT_EQ(leftLog->events, (Events{"+floor"}));
  EXPECT_EQ(cartLog->events, (Events{"+floor", "+floor"}));

  auto hit = physics->Raycast({1.f, 5.f, 0.f}, {0.f, -1.f, 0.f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, right);
  EXPECT_EQ(hit->rigidbody, cart->GetComponent<eng::Rigidbody>());
  EXPECT_EQ(hit->bodyObject, cart);

  // Put under another body, the collider leaves the cart's shape and joins the other's.
  eng::GameObject* hand = world.CreateObject("hand");
  hand->SetPosition({1.f, 3.f, 0.f});
  auto* handBody = Body(hand, true);
  right->SetParent(hand);
  hit = physics->Raycast({1.f, 5.f, 0.f}, {0.f, -1.f, 0.f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, right);
  EXPECT_EQ(hit->rigidbody, handBody);
  world.Step(0.5);
  // The cart keeps its other half: it tips over it (its centre of mass is its origin) but
  // stays on the floor.
  EXPECT_GT(left->position().y, 0.1f);
  EXPECT_LT(left->position().y, 0.3f);
}

TEST_F(RigidbodyTest, ScaleAndCenterShapeTheCollider) {
  eng::GameObject* g = Box("scaled", {0.f, 0.f, -10.f}, Vec3(1.f));
  g->SetLocalScale(Vec3(2.f, 2.f, 4.f));
  g->GetComponent<eng::BoxCollider>()->SetCenter({0.f, 0.f, 0.25f});
  auto hit = physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.f - 1.f - 2.f, 1e-3f);  // centre moved 1, half depth 2
  const eng::Bounds b = g->GetComponent<eng::BoxCollider>()->bounds();
  EXPECT_NEAR(b.min.z, -11.f, 1e-4f);
  EXPECT_NEAR(b.max.x, 1.f, 1e-4f);
}

TEST_F(RigidbodyTest, LayersThatIgnoreEachOtherPassThrough) {
  const int ghost = world.AddLayer("Ghost");
  for (bool ignore : {false, true}) {
    physics->IgnoreLayerCollision(ghost, 0, ignore);
    eng::GameObject* floor = Floor();
    eng::GameObject* crate = Box("crate", {0.f, 1.f, 0.f}, Vec3(0.5f));
    crate->SetLayer(ghost);
    Body(crate);
    world.Step(1.0);
    EXPECT_EQ(crate->position().y < -1.f, ignore) << crate->position().y;
    EXPECT_EQ(physics->GetIgnoreLayerCollision(0, ghost), ignore);
    world.DestroyImmediate(crate);
    world.DestroyImmediate(floor);
  }
}

}  // namespace
}  // namespace physics_test
