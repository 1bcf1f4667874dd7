#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using eng::Vec3;

// Keeps its body's fall speed and no other motion every step, as the player's walking does
// with the stick let go.
struct StandStill : eng::ComponentT<StandStill> {
  static constexpr const char* kTypeName = "StandStill";
  void FixedUpdate() override {
    auto* rb = gameObject()->GetComponent<eng::Rigidbody>();
    rb->SetVelocity({0.f, rb->velocity().y, 0.f});
  }
};

// Piles of cardboard boxes as the shop gets them: the collider sits on the object's origin
// (its bottom face), a few small goods ride inside as further colliders of the same body, and
// the boxes carry the delivery boxes' mass, drag and centre of mass (their middle).
class StackingTest : public PhysicsScene {
 protected:
  static constexpr float kHeight = 0.3f;
  const Vec3 size{0.5f, kHeight, 0.4f};

  eng::GameObject* CardboardBox(const std::string& name, const Vec3& at, bool middle = true) {
    eng::GameObject* g = world.CreateObject(name);
    g->SetPosition(at);
    g->AddComponent<eng::BoxCollider>(size)->SetCenter({0.f, kHeight * 0.5f, 0.f});
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* item = world.CreateObject(name + "/item" + std::to_string(i), g);
      item->SetLocalPosition({(i % 2 == 0 ? -0.1f : 0.1f), 0.012f, (i < 2 ? -0.1f : 0.1f)});
      item->AddComponent<eng::BoxCollider>(Vec3(0.15f, 0.25f, 0.15f))
          ->SetCenter({0.f, 0.125f, 0.f});
    }
    auto* rb = Body(g);
    if (middle) rb->SetCenterOfMass({0.f, kHeight * 0.5f, 0.f});
    rb->SetMass(2.f);
    rb->SetDrag(1.f);
    rb->SetAngularDrag(2.f);
    return g;
  }

  // `piles` piles of `high` boxes, each dropped a hair above the one under it, the piles
  // touching side by side so that they make one island.
  std::vector<eng::GameObject*> Piles(int piles, int high, bool middle = true) {
    std::vector<eng::GameObject*> out;
    for (int p = 0; p < piles; ++p)
      for (int h = 0; h < high; ++h)
        out.push_back(CardboardBox("box" + std::to_string(p) + "_" + std::to_string(h),
                                   {0.5f * static_cast<float>(p), (kHeight + 0.005f) * h, 0.f},
                                   middle));
    return out;
  }

  static int Awake(const std::vector<eng::GameObject*>& boxes) {
    int n = 0;
    for (eng::GameObject* b : boxes) n += b->GetComponent<eng::Rigidbody>()->IsSleeping() ? 0 : 1;
    return n;
  }
  static float Drift(const std::vector<eng::GameObject*>& boxes, const std::vector<Vec3>& was) {
    float most = 0.f;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      most = std::max(most, glm::length(boxes[i]->position() - was[i]));
    return most;
  }
  static std::vector<Vec3> Positions(const std::vector<eng::GameObject*>& boxes) {
    std::vector<Vec3> out;
    out.reserve(boxes.size());
    for (eng::GameObject* b : boxes) out.push_back(b->position());
    return out;
  }
};

TEST_F(StackingTest, PilesSettleSleepAndStayPut) {
  Floor();
  const std::vector<eng::GameObject*> boxes = Piles(4, 3);
  world.Step(4.0);
  EXPECT_EQ(Awake(boxes), 0);
  const std::vector<Vec3> settled = Positions(boxes);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(boxes[i]->name());
    // Flat on the one below, not sunk into it.
    EXPECT_NEAR(settled[i].y, kHeight * static_cast<float>(i % 3), 0.01f);
    EXPECT_GT(glm::dot(boxes[i]->rotation() * Vec3(0.f, 1.f, 0.f), Vec3(0.f, 1.f, 0.f)), 0.9999f);
  }
  world.Step(60.0);
  EXPECT_EQ(Awake(boxes), 0);
  EXPECT_LT(Drift(boxes, settled), 1e-4f);
}

// One body that never sleeps keeps everything it touches awake, and an awake pile creeps.
// (The shop's player passes through boxes. A body 35 times heavier than the boxes, standing on
// a pile weighted at their middles, is more than the solver holds: it bounces and the pile
// spills. Here the boxes are weighted at their bottom faces.)
TEST_F(StackingTest, APlayerStandingOnAPileLetsItSleep) {
  Floor();
  std::vector<eng::GameObject*> boxes = Piles(2, 3, false);
  eng::GameObject* player = world.CreateObject("player");
  player->SetPosition({0.5f, 3.f * kHeight + 0.01f, 0.f});  // standing on top of the two piles
  player->AddComponent<eng::CapsuleCollider>(0.3f, 1.8f)->SetCenter({0.f, 0.9f, 0.f});
  auto* body = Body(player);
  body->SetMass(70.f);
  body->SetFreezeRotation(true);
  player->AddComponent<StandStill>();
  world.Step(5.0);
  boxes.push_back(player);
  EXPECT_EQ(Awake(boxes), 0);
  const std::vector<Vec3> settled = Positions(boxes);
  world.Step(60.0);
  EXPECT_EQ(Awake(boxes), 0);
  EXPECT_LT(Drift(boxes, settled), 1e-4f);
  // Walking off wakes the body and the pile it stood on.
  body->SetVelocity({2.f, 0.f, 0.f});
  world.Step(0.1);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_GT(Awake(boxes), 1);
}

// Held awake (touched all the time), a pile still holds its place.
TEST_F(StackingTest, AnAwakePileDoesNotCreep) {
  Floor();
  const std::vector<eng::GameObject*> boxes = Piles(4, 3);
  world.Step(4.0);
  const std::vector<Vec3> settled = Positions(boxes);
  for (int i = 0; i < 3000; ++i) {
    for (eng::GameObject* b : boxes) b->GetComponent<eng::Rigidbody>()->WakeUp();
    world.Step(world.time.fixedDeltaTime);
  }
  EXPECT_EQ(Awake(boxes), static_cast<int>(boxes.size()));
  EXPECT_LT(Drift(boxes, settled), 0.02f);
}

// A box lying alone, kept awake for a minute, stays where it settled: its weight acts at its
// middle, not at its bottom face, so its resting contacts hold it still.
TEST_F(StackingTest, AnAwakeBoxLyingAloneDoesNotCreep) {
  Floor();
  const std::vector<eng::GameObject*> boxes = {CardboardBox("box", {0.f, 0.005f, 0.f})};
  world.Step(2.0);
  const std::vector<Vec3> settled = Positions(boxes);
  auto* rb = boxes[0]->GetComponent<eng::Rigidbody>();
  for (int i = 0; i < 3600; ++i) {
    rb->WakeUp();
    world.Step(world.time.fixedDeltaTime);
  }
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(Drift(boxes, settled), 1e-3f);
}

TEST_F(StackingTest, ABoxThrownOntoASleepingPileWakesItAndItSettlesAgain) {
  Floor();
  std::vector<eng::GameObject*> boxes = Piles(2, 3);
  world.Step(4.0);
  ASSERT_EQ(Awake(boxes), 0);
  eng::GameObject* thrown = CardboardBox("thrown", {0.25f, 1.6f, 0.f});
  thrown->GetComponent<eng::Rigidbody>()->SetVelocity({0.f, -2.f, 0.f});
  world.Step(0.4);
  EXPECT_GT(Awake(boxes), 0);
  boxes.push_back(thrown);
  world.Step(5.0);
  EXPECT_EQ(Awake(boxes), 0);
  const std::vector<Vec3> settled = Positions(boxes);
  EXPECT_GT(thrown->position().y, 3.f * kHeight - 0.01f);  // on top, not through the pile
  world.Step(30.0);
  EXPECT_LT(Drift(boxes, settled), 1e-4f);
}

TEST_F(StackingTest, TakingALowerBoxAwayDropsTheOnesAbove) {
  Floor();
  const std::vector<eng::GameObject*> boxes = Piles(1, 3);
  world.Step(4.0);
  ASSERT_EQ(Awake(boxes), 0);
  world.DestroyImmediate(boxes[0]);
  world.Step(3.0);
  EXPECT_NEAR(boxes[1]->position().y, 0.f, 0.01f);
  EXPECT_NEAR(boxes[2]->position().y, kHeight, 0.01f);
  EXPECT_TRUE(boxes[1]->GetComponent<eng::Rigidbody>()->IsSleeping());
  EXPECT_TRUE(boxes[2]->GetComponent<eng::Rigidbody>()->IsSleeping());
}

TEST_F(StackingTest, PullingTheMiddleBoxOutDropsTheTopOneOntoTheBottomOne) {
  Floor();
  const std::vector<eng::GameObject*> boxes = Piles(1, 3);
  world.Step(4.0);
  ASSERT_EQ(Awake(boxes), 0);
  // The middle box is lifted out, held still (kinematic) and carried off.
  auto* middle = boxes[1]->GetComponent<eng::Rigidbody>();
  middle->SetKinematic(true);
  boxes[1]->SetPosition({2.f, 1.f, 0.f});
  world.Step(3.0);
  EXPECT_NEAR(boxes[2]->position().y, kHeight, 0.01f);
  EXPECT_TRUE(boxes[2]->GetComponent<eng::Rigidbody>()->IsSleeping());
}

}  // namespace
}  // namespace physics_test
