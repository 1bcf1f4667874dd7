/*
 * Checks raycasts and overlap queries against a few axis-aligned boxes whose faces lie at easily
 * computed distances. The fixture puts three boxes without bodies on the -Z side, so the tests
 * that need objects of their own place them on the +Z side. Many queries follow a scene change
 * with no step between, so they also check that moves, layer changes and removals count at the
 * very next query.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using eng::Vec3;

// Along -Z from the origin: a trigger "fog", a box "near" on layer A, a doubled box "far" on
// layer B.
class QueriesTest : public PhysicsScene {
 protected:
  // The layers come first because SetLayer takes the indices AddLayer returns. With unit boxes the
  // fog spans z -3.5 to -2.5 and the near box -5.5 to -4.5, so a ray from the origin meets them at
  // 2.5 and 4.5.
  void SetUp() override {
    layerA = world.AddLayer("A");
    layerB = world.AddLayer("B");
    fog = Box("fog", {0.f, 0.f, -3.f}, Vec3(1.f));
    fog->GetComponent<eng::BoxCollider>()->SetTrigger(true);
    nearBox = Box("near", {0.f, 0.f, -5.f}, Vec3(1.f));
    nearBox->SetLayer(layerA);
    farBox = Box("far", {0.f, 0.f, -10.f}, Vec3(1.f));
    // Doubling the unit box makes it span z -11 to -9, hence the distance of 9 expected below.
    farBox->SetLocalScale(Vec3(2.f));
    farBox->SetLayer(layerB);
  }
  int layerA = -1, layerB = -1;
  eng::GameObject *fog = nullptr, *nearBox = nullptr, *farBox = nullptr;
};

TEST_F(QueriesTest, RaycastFindsTheNearestAllowedHit) {
  struct Case {
    const char* name;
    float maxDistance;
    std::uint32_t mask;
    bool triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const std::uint32_t all = eng::kAllLayers;
  // The limits 4.4 and 4.6 bracket the near box's front face at 4.5. The "only layer B" row also
  // passes a name no layer has, which must add nothing to the mask; triggers are allowed there, so
  // the mask alone has to keep the fog out.
  const Case cases[] = {
      {"trigger first", eng::kInfiniteDistance, all, true, "fog", 2.5f},
      {"triggers skipped", eng::kInfiniteDistance, all, false, "near", 4.5f},
      {"too short", 4.4f, all, false, nullptr, 0.f},
      {"just long enough", 4.6f, all, false, "near", 4.5f},
      {"layer masked out", 100.f, all & ~eng::LayerBit(layerA), false, "far", 9.f},
      {"only layer B", 100.f, physics->GetMask({"B", "no such layer"}), true, "far", 9.f},
      {"no layers", 100.f, 0u, true, nullptr, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Direction lengths do not matter.
    auto hit =
        physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, -3.f}, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at z = 0 and runs along -Z, so the hit's z is minus its distance, and the
    // normal of the face it meets points back along +Z.
    EXPECT_NEAR(hit->point.z, -c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, 1.f, 1e-3f);
    // With no rigidbody above the collider, the body object falls back to the collider's own
    // object.
    EXPECT_EQ(hit->bodyObject, hit->gameObject);
    EXPECT_EQ(hit->rigidbody, nullptr);
  }
}

TEST_F(QueriesTest, RaycastAllListsEveryHitNearestFirst) {
  auto hits = physics->RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f});
  std::vector<std::string> names;
  names.reserve(hits.size());
  for (auto& h : hits) names.push_back(h.gameObject->name());
  EXPECT_EQ(names, (std::vector<std::string>{"fog", "near", "far"}));
  EXPECT_TRUE(physics->RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}).empty());
  // A direction of zero length cannot be normalised; it must give an empty result.
  EXPECT_TRUE(physics->RaycastAll({0.f, 0.f, 0.f}, Vec3(0.f)).empty());
  // A ray that starts inside a collider (a view inside the player's body) does not hit it.
  auto fromInside = physics->Raycast({0.f, 0.f, -5.f}, {0.f, 0.f, -1.f});
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside->gameObject, farBox);
}

TEST_F(QueriesTest, AStaticColliderMovedByGameCodeIsHitAtItsNewPlace) {
  // A shelf of a rack: rack -> frame -> shelf, the box on the shelf; whatever moves, the box
  // ends up 20 units to the side. Only moved objects are synced, so each way of moving counts.
  enum class Move { Self, Parent, Grandparent, Reparent };
  struct Case {
    const char* name;
    Move move;
    bool idleFirst;  // a few idle steps and queries before the move
    bool stepFirst;  // a step before the first query after the move
  };
  const Case cases[] = {
      {"self, at once", Move::Self, false, false},
      {"parent, at once", Move::Parent, false, false},
      {"self, after a step", Move::Self, false, true},
      {"rack's local position, after idle frames", Move::Grandparent, true, false},
      {"under another object, local place kept", Move::Reparent, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* root = world.CreateObject("rack");
    eng::GameObject* frame = world.CreateObject("frame", root);
    eng::GameObject* shelf = Box("shelf", {0.f, 0.f, 5.f}, Vec3(1.f), frame);
    eng::GameObject* elsewhere = world.CreateObject("elsewhere");
    elsewhere->SetPosition({20.f, 0.f, 0.f});
    // This query sees the shelf at its old place, so the miss after the move shows that the move
    // itself was picked up.
    ASSERT_TRUE(physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f));
    if (c.idleFirst)
      for (int i = 0; i < 3; ++i) {
        world.Step(0.05);
        ASSERT_TRUE(physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f));
      }
    switch (c.move) {
      case Move::Self:
        shelf->SetPosition({20.f, 0.f, 5.f});
        break;
      case Move::Parent:
        frame->SetPosition({20.f, 0.f, 0.f});
        break;
      case Move::Grandparent:
        root->SetLocalPosition({20.f, 0.f, 0.f});
        break;
      case Move::Reparent:
        // With false the shelf keeps its local place (0, 0, 5), so under a parent at x = 20 it
        // ends up at (20, 0, 5), the same spot as in the other cases.
        shelf->SetParent(elsewhere, false);
        break;
    }
    if (c.stepFirst) world.Step(0.1);
    // Both halves matter: the old place must be empty and the new one filled. The shelf's centre
    // is 5 away and its half depth 0.5, which gives 4.5.
    EXPECT_FALSE(physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f));
    auto hit = physics->Raycast({20.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, shelf);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    // After the reparent case the shelf hangs under "elsewhere", not the rack, so both roots go
    // before the next case reuses the same positions.
    world.DestroyImmediate(root);
    world.DestroyImmediate(elsewhere);
  }
}

// A range of 6 reaches the near box at 4.5 but not the far one at 9, so the far box, already on
// layer B, cannot pass for the hit after the change.
TEST_F(QueriesTest, ALayerChangedOnAStandingColliderCountsAtOnce) {
  const std::uint32_t onlyA = eng::LayerBit(layerA), onlyB = eng::LayerBit(layerB);
  ASSERT_TRUE(physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, 6.f, onlyA));
  world.Step(0.1);
  nearBox->SetLayer(layerB);
  EXPECT_FALSE(physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, 6.f, onlyA));
  auto hit = physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, 6.f, onlyB);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, nearBox);
}

TEST_F(QueriesTest, AnObjectMovedAndRemovedBeforeTheNextSyncIsLeftOut) {
  eng::GameObject* gone = Box("gone", {0.f, 0.f, 3.f}, Vec3(1.f));
  ASSERT_TRUE(physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f));
  gone->SetPosition({0.f, 0.f, 4.f});
  // A second pending move gives the query something real to sync beside the destroyed object. The
  // fog's front face is now at 5.5; a leftover "gone" at z = 4 would be hit first, at 3.5.
  fog->SetPosition({0.f, 0.f, 6.f});
  world.DestroyImmediate(gone);
  auto hit = physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, fog);
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
}

TEST_F(QueriesTest, OverlapsReturnTouchedCollidersOnce) {
  auto names = [](const std::vector<eng::Collider*>& cs) {
    std::vector<std::string> out;
    out.reserve(cs.size());
    for (auto* c : cs) out.push_back(c->gameObject()->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  using Names = std::vector<std::string>;
  // The second argument holds half extents: the box spans z -5 to -3 and so cuts into both the
  // near box and the fog.
  EXPECT_EQ(names(physics->OverlapBox({0.f, 0.f, -4.f}, {0.5f, 0.5f, 1.f})),
            (Names{"fog", "near"}));
  EXPECT_EQ(names(physics->OverlapBox({0.f, 0.f, -4.f}, {0.5f, 0.5f, 1.f}, eng::Identity(),
                                      eng::kAllLayers, false)),
            (Names{"near"}));
  // The far box's front face is at z = -9: from -8, a radius of 1.2 reaches -9.2, while 0.9 stops
  // at -8.9.
  EXPECT_EQ(names(physics->OverlapSphere({0.f, 0.f, -8.f}, 1.2f)), (Names{"far"}));
  EXPECT_TRUE(physics->OverlapSphere({0.f, 0.f, -8.f}, 0.9f).empty());
  // A box turned 45 degrees reaches a corner further out.
  EXPECT_TRUE(physics->CheckBox({1.1f, 0.f, -5.f}, {0.5f, 0.5f, 0.5f}, eng::EulerDeg(0.f, 45.f)));
  // Unturned, the box starts at x = 0.6 and misses the near box's side at 0.5. Turned, its corner
  // reaches 0.5 * 1.414 = 0.707 from the centre, to about x = 0.39.
  EXPECT_FALSE(physics->CheckBox({1.1f, 0.f, -5.f}, {0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(physics->CheckSphere({0.f, 0.f, -5.f}, 0.2f, eng::LayerBit(layerB)));
}

}  // namespace
}  // namespace physics_test
