// The player walked into the shop's walls and into the corners of turned racks, straight on and
// at a slant: the body keeps the view far enough from every surface that the near plane never
// cuts into one, so pressing against a wall shows the wall and not its inside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/player/PlayerBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "game/player/Movement.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using eng::Vec3;
using testing_support::RackRecord;

constexpr float kFrame = 1.f / 60.f;

// Forward on the floor for a yaw in the game's convention (positive turns right from -Z).
Vec3 Ahead(float yawDegrees) {
  const float a = glm::radians(yawDegrees);
  return {std::sin(a), 0.f, -std::cos(a)};
}

class EyeClearance : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    // Two racks on the open floor, turned so that their corners point into the walk.
    testing_support::WriteRackFile(
        SaveFolder(), {RackRecord(1, 0, {-0.8f, 0.f, -5.f}, {}, game::YawRotation(30.f)),
                       RackRecord(2, 1, {2.4f, 0.f, -3.f}, {}, game::YawRotation(-55.f))});
    Start();
    world = &game->world();
    physics = world->service<eng::PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    movement = world->FindObjectOfType<game::Movement>();
    ASSERT_NE(movement, nullptr);
    camera = eng::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    // Everything solid the view could meet; the player's own body and the interface are not.
    solid = eng::kAllLayers;
    for (const char* name : {"Player", "UI"})
      if (const int layer = world->NameToLayer(name); layer >= 0) solid &= ~eng::LayerBit(layer);
  }

  // How far the view is from the nearest solid surface (up to `limit`), measured with the
  // physics world's own sphere test.
  float Clearance(const Vec3& eye, float limit = 1.f) const {
    if (!physics->CheckSphere(eye, limit, solid, false)) return limit;
    float lo = 0.f, hi = limit;
    for (int i = 0; i < 16; ++i) {
      const float mid = (lo + hi) * 0.5f;
      (physics->CheckSphere(eye, mid, solid, false) ? hi : lo) = mid;
    }
    return lo;
  }

  // Stands the player `run` units before `target`, facing it along `yaw`, and walks straight
  // on for a second; the closest the view came to anything.
  float WalkInto(const Vec3& target, float yaw, float run = 1.f) {
    eng::GameObject* body = movement->gameObject();
    body->SetPosition({target.x - Ahead(yaw).x * run, 0.f, target.z - Ahead(yaw).z * run});
    movement->RotateY(yaw - movement->yaw());
    body->SetRotation(game::YawRotation(yaw));
    movement->frontCamera->SetLocalRotation(eng::Identity());
    game->Step(kFrame);
    EXPECT_GT(Clearance(camera->gameObject()->position()), content::kBodyRadius)
        << "the walk starts in the open";
    Ok(R"({"cmd":"stick","which":"move","x":0,"y":1})");
    float closest = 1e9f;
    for (int frame = 0; frame < 60; ++frame) {
      game->Step(kFrame);
      closest = std::min(closest, Clearance(camera->gameObject()->position()));
    }
    Ok(R"({"cmd":"stick","which":"move","x":0,"y":0})");
    game->Step(0.1);
    return closest;
  }

  // The corners of a rack's solid frame on the floor, in the world.
  std::vector<Vec3> Corners(const std::string& rack) const {
    eng::GameObject* g = world->Find(rack);
    if (!g || !g->Find("Body")) return {};
    const auto* box = g->Find("Body")->GetComponent<eng::BoxCollider>();
    if (!box) return {};
    const Vec3 h = box->size() * 0.5f;
    std::vector<Vec3> out;
    for (const float sx : {-1.f, 1.f})
      for (const float sz : {-1.f, 1.f})
        out.push_back(Vec3(g->localToWorld() * eng::Vec4(sx * h.x, 0.f, sz * h.z, 1.f)));
    return out;
  }

  // The widest near plane the view has at any window: from ultra-wide landscape to a tall
  // phone held upright, where the view keeps a wider screen's horizontal angle and grows upward.
  float WidestNearCorner() const {
    float widest = 0.f;
    for (const float aspect : {21.f / 9.f, 16.f / 9.f, 4.f / 3.f, 9.f / 16.f, 1080.f / 2340.f})
      widest = std::max(widest, camera->NearCornerDistance(aspect));
    return widest;
  }

  eng::World* world = nullptr;
  eng::PhysicsWorld* physics = nullptr;
  game::Movement* movement = nullptr;
  eng::Camera* camera = nullptr;
  std::uint32_t solid = 0;
};

TEST_F(EyeClearance, WalkingIntoWallsAndRackCornersNeverCutsIntoThem) {
  const float nearCorner = WidestNearCorner();
  ASSERT_LT(nearCorner, content::kBodyRadius) << "the near plane reaches out of the body";

  struct Walk {
    std::string what;
    Vec3 target;
    float yaw;
  };
  // The room's inner faces: the right wall (the first section's) at x = 4.9, the back wall at
  // z = -7.9, the front at z = -0.1.
  std::vector<Walk> walks = {
      {"right wall straight on", {4.9f, 0.f, -5.f}, 90.f},
      {"right wall sliding at 30 degrees", {4.9f, 0.f, -5.f}, 120.f},
      {"right wall sliding at 60 degrees", {4.9f, 0.f, -5.f}, 30.f},
      {"back wall straight on", {2.f, 0.f, -7.9f}, 0.f},
      {"back wall sliding", {2.f, 0.f, -7.9f}, -40.f},
      {"back corner, into it", {4.9f, 0.f, -7.9f}, 45.f},
      {"front corner, into it", {4.9f, 0.f, -0.1f}, 135.f},
      {"front corner, along the front", {4.9f, 0.f, -0.1f}, 120.f},
  };
  for (const char* rack : {"ShoeWall0", "SockHatRack1"}) {
    const std::vector<Vec3> corners = Corners(rack);
    ASSERT_EQ(corners.size(), 4u) << rack;
    const eng::GameObject* g = world->Find(rack);
    for (std::size_t i = 0; i < corners.size(); ++i) {
      // From the rack's middle out through the corner, then walked back along it and beside it.
      const Vec3 out = corners[i] - g->position();
      const float diagonal = glm::degrees(std::atan2(-out.x, out.z));
      for (const float off : {0.f, -35.f, 35.f})
        walks.push_back({std::string(rack) + " corner " + std::to_string(i) + " at " +
                             std::to_string(static_cast<int>(off)) + " degrees",
                         corners[i], diagonal + off});
    }
  }

  for (const Walk& w : walks) {
    SCOPED_TRACE(w.what);
    const float closest = WalkInto(w.target, w.yaw);
    EXPECT_GT(closest, nearCorner) << "the near plane cut into a surface";
    // The walk really ended pressed against the surface: the view is about a body's radius away.
    EXPECT_LT(closest, content::kBodyRadius + 0.05f) << "never reached the surface";
  }
}

}  // namespace
