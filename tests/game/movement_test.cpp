#include "game/player/Movement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/player/PlayerBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/CameraBrain.h"
#include "engine/scene/VirtualCamera.h"
#include "engine/ui/Joystick.h"
#include "game/core/GameActions.h"
#include "game/player/JoystickController.h"
#include "support/GameFixture.h"

namespace {

using game::Movement;

// A floor, a wall ahead of the player, the player with both sticks.
class MovementTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    physics = eng::PhysicsWorld::Create(*world);
    {
      eng::World::ConstructionScope scope(*world);
      auto* floor = world->CreateObject("Floor");
      floor->SetLocalPosition({0, -0.5f, 0});
      floor->AddComponent<eng::BoxCollider>()->SetSize({40, 1, 40});
      wall = world->CreateObject("Wall");
      wall->SetLocalPosition({0, 1.5f, -8.f});
      wall->AddComponent<eng::BoxCollider>()->SetSize({10, 3, 0.3f});
      auto* canvas = world->CreateObject("Canvas");
      canvas->AddComponent<eng::ui::Canvas>();
      auto* sticks =
          world->CreateObject("Sticks", canvas)->AddComponent<game::JoystickController>();
      sticks->move = world->CreateObject("Move", canvas)->AddComponent<eng::ui::Joystick>();
      sticks->turn = world->CreateObject("Turn", canvas)->AddComponent<eng::ui::Joystick>();
      controller = sticks;
      body = content::BuildPlayer(*world, {0, 0, 0}, 0.f, sticks);
    }
    movement = body->GetComponent<Movement>();
    world->Step(0.5, kStep);  // settle on the floor
  }
  void TearDown() override {
    world->UnloadScene();
    physics.reset();
    GameFixture::TearDown();
  }
  // A thumb dragged across the turning stick from `from` to `to` over `frames` frames.
  void Drag(eng::Vec2 from, eng::Vec2 to, int frames) {
    for (int i = 0; i <= frames; ++i) {
      controller->turn->Feed(from + (to - from) * (float(i) / frames), true);
      world->Frame(kStep);
    }
    controller->turn->Feed({0, 0}, false);
    world->Frame(kStep);
  }
  // One physics step per frame, so every frame's turning change is applied exactly once.
  static constexpr float kStep = 0.02f;
  std::unique_ptr<eng::PhysicsWorld> physics;
  eng::GameObject* wall = nullptr;
  eng::GameObject* body = nullptr;
  game::JoystickController* controller = nullptr;
  Movement* movement = nullptr;
};

TEST_F(MovementTest, FullForwardWalksFiveUnitsASecondAndStopsWhenReleased) {
  const eng::Vec3 start = body->position();
  controller->move->Feed({0, 1}, true);
  world->Step(1.0, kStep);
  EXPECT_NEAR(movement->velocity, 5.f, 1e-4f);
  const eng::Vec3 d = body->position() - start;
  EXPECT_NEAR(-d.z, 5.f, 0.15f);  // forward is -Z
  EXPECT_NEAR(d.x, 0.f, 0.05f);
  controller->move->Feed({0, 0}, false);
  world->Step(2 * kStep, kStep);
  const eng::Vec3 v = body->GetComponent<eng::Rigidbody>()->velocity();
  EXPECT_LT(glm::length(eng::Vec2(v.x, v.z)), 1e-3f);
  EXPECT_EQ(movement->velocity, 0.f);
}

TEST_F(MovementTest, AWallStopsTheBody) {
  controller->move->Feed({0, 1}, true);
  world->Step(3.0, kStep);
  // The wall's near face is at z = -7.85; the body's radius keeps it that far away.
  EXPECT_GT(body->position().z, -7.85f + content::kBodyRadius - 0.05f);
  EXPECT_LT(body->position().z, -7.0f);
}

TEST_F(MovementTest, DraggingTheKnobAcrossTurnsTheBodyByRotateSpeed) {
  Drag({0, 0}, {1, 0}, 50);
  // The first frames of a touch only make it count; one frame's share (3°) is not applied.
  EXPECT_NEAR(movement->yaw(), 147.f, 1.f);
  const eng::Vec3 f = body->forward();
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, -f.z)), 147.f, 1.f);
  // Holding the stick still off-centre turns nothing more.
  controller->turn->Feed({0.5f, 0}, true);
  world->Step(0.2, kStep);
  const float held = movement->yaw();
  world->Step(0.5, kStep);
  controller->turn->Feed({0.5f, 0}, true);
  world->Step(0.5, kStep);
  EXPECT_NEAR(movement->yaw(), held, 1e-3f);
}

TEST_F(MovementTest, HalfTheRotateSpeedHalvesTheTurn) {
  movement->rotateSpeed = 75;
  Drag({0, 0}, {1, 0}, 50);
  EXPECT_NEAR(movement->yaw(), 73.5f, 1.f);
}

TEST_F(MovementTest, PitchStaysWithin45DegreesUpAndDown) {
  for (int i = 0; i < 3; ++i) Drag({0, 0}, {0, 1}, 20);  // thumb upwards: look up
  EXPECT_NEAR(movement->pitch(), 315.f, 1e-3f);
  for (int i = 0; i < 6; ++i) Drag({0, 0}, {0, -1}, 20);
  EXPECT_NEAR(movement->pitch(), 45.f, 1e-3f);
  // The view looks down by 45 degrees and has no roll.
  const eng::Vec3 f = movement->frontCamera->forward();
  EXPECT_NEAR(f.y, -std::sqrt(0.5f), 1e-3f);
}

TEST_F(MovementTest, NoTurningWhileTheCameraBlendsToAnotherView) {
  auto* other = world->CreateObject("CheckoutCamera");
  other->SetLocalPosition({3, 2, 3});
  other->AddComponent<eng::VirtualCamera>()->priority = 20;
  world->Frame(kStep);
  auto* brain = world->FindObjectOfType<eng::CameraBrain>();
  ASSERT_TRUE(brain->IsBlending());
  Drag({0, 0}, {1, 0}, 20);
  EXPECT_EQ(movement->yaw(), 0.f);
  other->SetActive(false);
  world->Step(2.0, kStep);  // back on the player's view once the blend is over
  Drag({0, 0}, {1, 0}, 20);
  EXPECT_GT(movement->yaw(), 100.f);
}

TEST_F(MovementTest, SticksHideOnPauseAndComeBackOnResume) {
  auto* actions = game::GameActions::Instance();
  actions->pauseHandler.Invoke();
  EXPECT_FALSE(controller->move->gameObject()->activeSelf());
  EXPECT_FALSE(controller->turn->gameObject()->activeSelf());
  actions->resumeHandler.Invoke();
  EXPECT_TRUE(controller->move->gameObject()->activeSelf());
}

}  // namespace
