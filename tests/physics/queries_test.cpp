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
  void SetUp() override {
    layerA = world.AddLayer("A");
    layerB = world.AddLayer("B");
    fog = Box("fog", {0.f, 0.f, -3.f}, Vec3(1.f));
    fog->GetComponent<eng::BoxCollider>()->SetTrigger(true);
    nearBox = Box("near", {0.f, 0.f, -5.f}, Vec3(1.f));
    nearBox->layer = layerA;
    farBox = Box("far", {0.f, 0.f, -10.f}, Vec3(1.f));
    farBox->localScale = Vec3(2.f);
    farBox->layer = layerB;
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
    EXPECT_NEAR(hit->point.z, -c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, 1.f, 1e-3f);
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
  EXPECT_TRUE(physics->RaycastAll({0.f, 0.f, 0.f}, Vec3(0.f)).empty());
  // A ray that starts inside a collider (a view inside the player's body) does not hit it.
  auto fromInside = physics->Raycast({0.f, 0.f, -5.f}, {0.f, 0.f, -1.f});
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside->gameObject, farBox);
}

TEST_F(QueriesTest, AStaticColliderMovedByGameCodeIsHitAtItsNewPlace) {
  struct Case {
    const char* name;
    bool moveParent;  // a rack is moved by its root object
    bool stepFirst;
  };
  for (const Case c : {Case{"self, at once", false, false}, Case{"parent, at once", true, false},
                       Case{"self, after a step", false, true}}) {
    SCOPED_TRACE(c.name);
    eng::GameObject* root = world.CreateObject("rack");
    eng::GameObject* rack = Box("shelf", {0.f, 0.f, 5.f}, Vec3(1.f), root);
    ASSERT_TRUE(physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f));
    (c.moveParent ? root : rack)->SetPosition({20.f, 0.f, c.moveParent ? 0.f : 5.f});
    if (c.stepFirst) world.Step(0.1);
    EXPECT_FALSE(physics->Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f));
    auto hit = physics->Raycast({20.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, rack);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    world.DestroyImmediate(root);
  }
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
  EXPECT_EQ(names(physics->OverlapBox({0.f, 0.f, -4.f}, {0.5f, 0.5f, 1.f})),
            (Names{"fog", "near"}));
  EXPECT_EQ(names(physics->OverlapBox({0.f, 0.f, -4.f}, {0.5f, 0.5f, 1.f}, eng::Identity(),
                                      eng::kAllLayers, false)),
            (Names{"near"}));
  EXPECT_EQ(names(physics->OverlapSphere({0.f, 0.f, -8.f}, 1.2f)), (Names{"far"}));
  EXPECT_TRUE(physics->OverlapSphere({0.f, 0.f, -8.f}, 0.9f).empty());
  // A box turned 45 degrees reaches a corner further out.
  EXPECT_TRUE(physics->CheckBox({1.1f, 0.f, -5.f}, {0.5f, 0.5f, 0.5f}, eng::EulerDeg(0.f, 45.f)));
  EXPECT_FALSE(physics->CheckBox({1.1f, 0.f, -5.f}, {0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(physics->CheckSphere({0.f, 0.f, -5.f}, 0.2f, eng::LayerBit(layerB)));
}

}  // namespace
}  // namespace physics_test
