// Every product on every place of every rack that takes it, seen as a player standing in the
// aisle sees it: the top of the product is not hidden by the shelf above. A product's picture is
// what changes when it alone is drawn; the part of it that the rack hides is where drawing the
// rack with it looks the same as the rack without it. With ST_RENDER_SHOTS set the first view of
// each rack is written there (shelf_clip_<rack>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/catalogue/CatalogueAssets.h"
#include "content/models/ProductModels.h"
#include "content/shelves/RackTemplates.h"
#include "engine/core/World.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SkySettings.h"
#include "game/catalogue/Catalogue.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/shelves/Rack.h"
#include "window/RenderWindowTest.h"

namespace {

using eng::Vec3;
using game::FurnitureName;
namespace cm = content::models;

constexpr float kEye = 1.6f;       // the player's eye height
constexpr float kStand = 1.1f;     // from the rack's front, where the player stands to reach it
constexpr float kTopBand = 0.25f;  // the upper part of a product's picture that must show

FurnitureName KindOf(const game::ProductBehaviour& p) {
  if (dynamic_cast<const game::Shoe*>(&p)) return FurnitureName::shoe;
  if (dynamic_cast<const game::Sock*>(&p)) return FurnitureName::sock;
  if (dynamic_cast<const game::Flipflop*>(&p)) return FurnitureName::flipFlops;
  if (dynamic_cast<const game::Hat*>(&p)) return FurnitureName::hat;
  if (dynamic_cast<const game::Glasses*>(&p)) return FurnitureName::glasses;
  return FurnitureName::furniture;
}

bool Differ(const std::uint8_t* a, const std::uint8_t* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
}

class ShelfClipWindow : public testing_support::RenderWindowTest<640, 360> {
 protected:
  void SetUp() override {
    RenderWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Pictures are compared pixel by pixel: smoothed edges would blend rack and product there.
    renderer_->settings().msaaSamples = 0;
    world.CreateObject("Sky")->AddComponent<eng::SkySettings>();
    auto* sun = world.CreateObject("Sun");
    sun->SetLocalRotation(eng::EulerDeg(-55, 200));
    sun->AddComponent<eng::Light>()->type = eng::LightType::Directional;  // no shadows
    camObj = world.CreateObject("Main Camera");
    cam = camObj->AddComponent<eng::Camera>();
    game::ProductDatasAll all;
    std::string error;
    ASSERT_TRUE(content::RegisterCatalogueAssets(world, &all, &error)) << error;
    all.Load(world.registry);
    for (const game::ProductDatas& group : all.productDatas)
      for (const game::ProductBehaviour* p : group.productBehaviours)
        if (p->product.canSell) goods.push_back(p);
    ASSERT_FALSE(goods.empty());
  }
  eng::GameObject* Put(std::shared_ptr<const eng::Mesh> mesh, Vec3 pos) {
    auto* g = world.CreateObject("Part");
    g->SetLocalPosition(pos);
    g->AddComponent<eng::MeshRenderer>(std::move(mesh));
    return g;
  }
  void Look(Vec3 from, Vec3 at) {
    camObj->SetLocalPosition(from);
    camObj->SetLocalRotation(glm::quatLookAtRH(glm::normalize(at - from), eng::kUp));
  }

  eng::World world;
  eng::GameObject* camObj = nullptr;
  eng::Camera* cam = nullptr;
  std::vector<const game::ProductBehaviour*> goods;
};

TEST_F(ShelfClipWindow, NoShelfHidesTheTopOfAProductBelowIt) {
  for (int standId : {1, 2, 3}) {
    const auto tmpl = content::BuildRackTemplate(standId, 0);
    ASSERT_NE(tmpl, nullptr);
    const game::MultiFurniture takes = tmpl->GetComponent<game::Rack>()->multiFurniture;
    const cm::RackModel model = cm::BuildRackModel(static_cast<cm::RackKind>(standId));
    eng::GameObject* rack = Put(model.mesh, Vec3(0.f));
    bool saved = false;
    for (std::size_t si = 0; si < model.shelves.size(); ++si) {
      const cm::ShelfLayout& shelf = model.shelves[si];
      for (std::size_t pi = 0; pi < shelf.points.size(); ++pi) {
        const Vec3 at = shelf.points[pi];
        Look({at.x, kEye, -model.footprint.z * 0.5f - kStand}, at + Vec3(0.f, 0.1f, 0.f));
        rack->SetActive(false);
        const eng::Picture empty = DrawFrame(world, "");
        rack->SetActive(true);
        const eng::Picture bare = DrawFrame(world, "");
        for (const game::ProductBehaviour* good : goods) {
          if (!takes.EqualEnum({KindOf(*good)})) continue;
          SCOPED_TRACE(tmpl->name() + " shelf " + std::to_string(si) + " place " +
                       std::to_string(pi) + ": " + good->product.name);
          eng::GameObject* item =
              Put(good->gameObject()->GetComponent<eng::MeshRenderer>()->mesh, at);
          rack->SetActive(false);
          const eng::Picture alone = DrawFrame(world, "");
          rack->SetActive(true);
          const std::string name = saved ? "" : "shelf_clip_" + tmpl->name();
          saved = true;
          const eng::Picture both = DrawFrame(world, name);
          world.DestroyImmediate(item);
          // The rows the product covers, top (small y) to bottom.
          int top = kH, bottom = -1;
          for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
              if (Differ(alone.at(x, y), empty.at(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
              }
          ASSERT_GT(bottom - top, 4) << "the product shows in the view";
          const int bandEnd = top + std::max(2, static_cast<int>((bottom - top) * kTopBand));
          int covered = 0, hidden = 0;
          for (int y = top; y <= bandEnd; ++y)
            for (int x = 0; x < kW; ++x) {
              if (!Differ(alone.at(x, y), empty.at(x, y))) continue;
              ++covered;
              hidden += !Differ(both.at(x, y), bare.at(x, y));
            }
          EXPECT_LE(hidden, covered / 20)
              << hidden << " of " << covered << " pixels of its top hidden by the rack";
        }
      }
    }
    world.DestroyImmediate(rack);
  }
}

}  // namespace
