// The shop's fixed parts drawn as a few merged meshes: every triangle where it was, in its own
// material, casting as before, and nothing merged across the walls that hide the street.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "content/shop/ShopMaterials.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"

namespace {

using eng::Vec3;
namespace mk = eng::MeshKit;
namespace shop = content::shop;

struct Triangle {
  std::array<Vec3, 3> p;
  std::size_t material;  // index into the looks
  bool casts;
};

// Every drawn triangle in world space with its look, rounded so that equal ones compare equal.
std::vector<Triangle> Drawn(eng::GameObject* root, const std::vector<eng::Material>& looks) {
  std::vector<Triangle> out;
  std::vector<eng::MeshRenderer*> rs;
  root->GetComponentsInChildren<eng::MeshRenderer>(rs, false);
  for (const eng::MeshRenderer* r : rs) {
    if (!r->enabled() || !r->mesh) continue;
    std::size_t look = 0;
    while (look < looks.size() && !(looks[look].baseColor == r->material.baseColor &&
                                    looks[look].picture == r->material.picture))
      ++look;
    const eng::Mat4 m = r->gameObject()->localToWorld();
    for (std::size_t t = 0; t + 2 < r->mesh->indices.size(); t += 3) {
      Triangle tri{{}, look, r->castShadows};
      for (int k = 0; k < 3; ++k)
        tri.p[static_cast<std::size_t>(k)] = glm::round(
            Vec3(m * eng::Vec4(r->mesh->positions[r->mesh->indices[t + k]], 1.f)) * 1e3f);
      out.push_back(tri);
    }
  }
  auto key = [](const Triangle& a) {
    return std::tuple(a.material, a.casts, a.p[0].x, a.p[0].y, a.p[0].z, a.p[1].x, a.p[1].y,
                      a.p[1].z, a.p[2].x, a.p[2].y, a.p[2].z);
  };
  std::sort(out.begin(), out.end(),
            [&](const Triangle& a, const Triangle& b) { return key(a) < key(b); });
  return out;
}

TEST(StaticMerge, EveryTriangleStaysWithItsLookAndShadowAndTheWallsStillDivide) {
  eng::World world;
  eng::World::ConstructionScope scope(world);
  eng::GameObject* root = world.CreateObject("Shop");
  root->SetLocalPosition({2, 0, 1});
  std::vector<eng::Material> looks(2);
  looks[0].baseColor = {0.9f, 0.8f, 0.7f, 1};
  looks[1].baseColor = {0.3f, 0.4f, 0.5f, 1};
  eng::Bounds building;  // in the root's space
  building.Encapsulate(Vec3(-5, -0.2f, -8));
  building.Encapsulate(Vec3(5, 3.5f, 0.1f));
  auto part = [&](const char* name, eng::GameObject* parent, const Vec3& at, std::size_t look,
                  bool casts, const Vec3& size) {
    eng::GameObject* g = world.CreateObject(name, parent);
    g->SetLocalPosition(at);
    g->SetLocalRotation(eng::EulerDeg(0, 15));
    auto* r = g->AddComponent<eng::MeshRenderer>(
        std::make_shared<const eng::Mesh>(mk::BevelBox(size, 0.02f)), looks[look]);
    r->castShadows = casts;
    g->AddComponent<eng::BoxCollider>(size);
    return g;
  };
  eng::GameObject* counter = world.CreateObject("Counter", root);
  counter->SetLocalPosition({-2, 0, -3});
  part("Walls", root, {0, 1.6f, 0}, 0, true, {10, 3.2f, 0.2f});    // through the front
  part("Trim", counter, {0, 0.5f, 0}, 0, true, {1, 1, 0.5f});      // inside
  part("Trim", counter, {1, 0.5f, 0}, 1, false, {1, 1, 0.5f});     // inside, another look
  part("Bench", root, {0, 0.4f, 6}, 0, true, {2, 0.4f, 0.5f});     // outside
  part("Sign", root, {3, 0.4f, -4}, 0, true, {0.5f, 0.5f, 0.1f});  // not listed: kept
  const std::vector<Triangle> before = Drawn(root, looks);

  const char* names[] = {"Walls", "Trim", "Bench"};
  const eng::Bounds house = building.Transformed(root->localToWorld());
  const int merged = shop::MergeStaticParts(world, root, names, house);

  // Inside in two looks, the wall, the bench outside.
  EXPECT_EQ(merged, 4);
  const std::vector<Triangle> after = Drawn(root, looks);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].p, before[i].p) << i;
    EXPECT_EQ(after[i].material, before[i].material) << i;
    EXPECT_EQ(after[i].casts, before[i].casts) << i;
  }
  // The parts keep their solid bodies; the one not listed keeps its drawing.
  for (const char* name : {"Walls", "Counter/Trim", "Bench"}) {
    const eng::GameObject* g = root->Find(name);
    ASSERT_NE(g, nullptr) << name;
    EXPECT_NE(g->GetComponent<eng::BoxCollider>(), nullptr) << name;
    EXPECT_FALSE(g->GetComponent<eng::MeshRenderer>()->enabled()) << name;
  }
  EXPECT_TRUE(root->Find("Sign")->GetComponent<eng::MeshRenderer>()->enabled());
  // No merged mesh reaches both inside and outside but the one through the walls.
  int through = 0;
  for (int n = 0; n < merged; ++n) {
    const eng::GameObject* g = root->Find("StaticMesh" + std::to_string(n));
    ASSERT_NE(g, nullptr);
    const eng::Bounds b =
        g->GetComponent<eng::MeshRenderer>()->mesh->bounds.Transformed(g->localToWorld());
    const bool within = house.Contains(b.min) && house.Contains(b.max);
    const bool apart =
        glm::any(glm::lessThan(b.max, house.min)) || glm::any(glm::greaterThan(b.min, house.max));
    if (!within && !apart) ++through;
  }
  EXPECT_EQ(through, 1);
}

}  // namespace
