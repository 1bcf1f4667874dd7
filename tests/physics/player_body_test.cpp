#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using eng::Vec3;

// Drives the body the way the player's movement does: the velocity is replaced every physics
// step by a horizontal walking vector.
struct Walker : eng::ComponentT<Walker> {
  static constexpr const char* kTypeName = "Walker";
  Vec3 walk{0.f};
  void FixedUpdate() override {
    gameObject()->GetComponent<eng::Rigidbody>()->SetVelocity({walk.x, 0.f, walk.z});
  }
};

struct WalkCase {
  const char* name;
  Vec3 walk;
  float wallThickness;
  bool kinematicWall;
  float minZ;  // how far it must have slid along the wall
};

class PlayerBodyTest : public PhysicsScene, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PlayerBodyTest, WalksOnTheFloorAndStopsAtTheWall) {
  const WalkCase& c = GetParam();
  Floor();
  constexpr float kWallX = 3.f, kRadius = 0.4f;
  eng::GameObject* wall = Box("wall", {kWallX, 1.5f, 0.f}, {c.wallThickness, 3.f, 40.f});
  if (c.kinematicWall) Body(wall, true);

  eng::GameObject* player = world.CreateObject("player");
  player->SetPosition({0.f, 1.f, 0.f});
  auto* rb = Body(player);
  rb->SetFreezeRotation(true);
  auto* capsule = player->AddComponent<eng::CapsuleCollider>(kRadius, 2.f);
  capsule->SetFriction(0.f);
  auto* walker = player->AddComponent<Walker>();
  walker->walk = c.walk;
  auto* log = player->AddComponent<ContactLog>();

  float maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int frame = 0; frame < 120; ++frame) {
    world.Frame(1.f / 60.f);
    maxX = std::max(maxX, player->position().x);
    minY = std::min(minY, player->position().y);
    maxY = std::max(maxY, player->position().y);
  }
  const float face = kWallX - c.wallThickness * 0.5f - kRadius;
  EXPECT_LE(maxX, face + 0.02f) << "went into or through the wall";
  EXPECT_GE(player->position().x, face - 0.05f) << "did not reach the wall";
  EXPECT_GE(player->position().z, c.minZ) << "did not slide along the wall";
  EXPECT_GT(minY, 0.95f) << "sank into the floor";
  EXPECT_LT(maxY, 1.05f) << "climbed";
  EXPECT_NEAR(glm::dot(player->rotation(), eng::Identity()), 1.f, 1e-5f);
  ASSERT_FALSE(log->events.empty());
  EXPECT_EQ(log->events.front(), "+floor");
  // The wall's enter reports the walking speed it was hit with (the wall's minus the body's).
  EXPECT_EQ(log->events.back(), "+wall");
  EXPECT_NEAR(log->lastEnter.relativeVelocity.x, -c.walk.x, 0.05f);
  EXPECT_LT(log->lastEnter.normal.x, -0.9f);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, PlayerBodyTest,
    ::testing::Values(WalkCase{"Thick", {5.f, 0.f, 0.f}, 1.f, false, -0.01f},
                      WalkCase{"Thin", {5.f, 0.f, 0.f}, 0.05f, false, -0.01f},
                      WalkCase{"Diagonal", {3.5f, 0.f, 3.5f}, 1.f, false, 6.f},
                      WalkCase{"KinematicRack", {5.f, 0.f, 0.f}, 0.5f, true, -0.01f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
