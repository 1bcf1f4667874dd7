// Draws the shop's goods (as the game's loader makes them from the catalogue), the racks and
// their tickets under Xvfb, and checks that every product shows in every picture. With
// ST_RENDER_SHOTS set the pictures are written there (models_products.png, models.png,
// models_close_<rack>.png, icons.png, ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/CatalogueAssets.h"
#include "content/models/ProductModels.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SkySettings.h"
#include "engine/scene/TextMesh.h"
#include "game/catalogue/Catalogue.h"
#include "game/catalogue/ProductBehaviour.h"
#include "support/RenderTestWindow.h"
#include "window/RenderWindowTest.h"

namespace {

using eng::Vec3;
using eng::Vec4;
namespace cm = content::models;

// A product of the catalogue: its template's mesh and its icon.
struct Good {
  std::string name;
  std::string group;  // "Products/Shoes"
  std::shared_ptr<const eng::Mesh> mesh;
  const eng::Picture* icon = nullptr;
};

// Pixels whose colours differ by more than a rounding would.
bool Differ(const std::uint8_t* a, const std::uint8_t* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
}

int Differing(const eng::Picture& a, const eng::Picture& b) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) n += Differ(&a.rgba[i], &b.rgba[i]);
  return n;
}

class ModelsWindow : public testing_support::RenderWindowTest<1280, 720> {
 protected:
  void SetUp() override {
    RenderWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    LoadGoods();
    if (HasFatalFailure()) return;
    world.CreateObject("Sky")->AddComponent<eng::SkySettings>();
    auto* sunObj = world.CreateObject("Sun");
    sunObj->SetLocalRotation(eng::EulerDeg(-55, 200));
    sun = sunObj->AddComponent<eng::Light>();
    sun->type = eng::LightType::Directional;
    sun->shadows = eng::LightShadows::Soft;
    camObj = world.CreateObject("Main Camera");
    cam = camObj->AddComponent<eng::Camera>();
    eng::Material floorMat;
    floorMat.baseColor = {0.86f, 0.78f, 0.66f, 1.f};
    Put(std::make_shared<const eng::Mesh>(eng::MeshKit::Plane({30, 30})), {0, 0, 0}, floorMat);
  }
  // Every product for sale, in the catalogue's order, through the game's own loader.
  void LoadGoods() {
    game::ProductDatasAll all;
    std::string error;
    ASSERT_TRUE(content::RegisterCatalogueAssets(world, &all, &error)) << error;
    all.Load(world.registry);
    for (const game::ProductDatas& group : all.productDatas)
      for (const game::ProductBehaviour* p : group.productBehaviours) {
        if (!p->product.canSell) continue;  // racks in their boxes
        const auto* r = p->gameObject()->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(r, nullptr) << p->product.name;
        goods.push_back({p->product.name, group.path, r->mesh,
                         world.registry.Asset<eng::Picture>(p->product.icon)});
      }
    ASSERT_FALSE(goods.empty());
  }
  std::vector<Good> Of(const std::string& group) const {
    std::vector<Good> out;
    for (const Good& g : goods)
      if (g.group == group) out.push_back(g);
    return out;
  }
  eng::GameObject* Put(std::shared_ptr<const eng::Mesh> mesh, Vec3 pos, const eng::Material& m = {},
                       eng::GameObject* parent = nullptr, eng::Quat rot = eng::Identity()) {
    auto* g = world.CreateObject("Part", parent);
    g->SetLocalPosition(pos);
    g->SetLocalRotation(rot);
    g->AddComponent<eng::MeshRenderer>(std::move(mesh), m);
    return g;
  }
  void Look(Vec3 from, Vec3 at) {
    camObj->SetLocalPosition(from);
    const Vec3 d = glm::normalize(at - from);
    camObj->SetLocalRotation(glm::quatLookAtRH(d, eng::kUp));
  }
  eng::Picture Draw(const std::string& name) { return DrawFrame(world, name); }
  // A rack with a priced ticket on every shelf.
  eng::GameObject* Rack(cm::RackKind kind, Vec3 pos) {
    const cm::RackModel r = cm::BuildRackModel(kind);
    auto* rack = Put(r.mesh, pos);
    for (const cm::ShelfLayout& s : r.shelves) {
      auto* t = Put(cm::TicketMesh(), s.ticket, {}, rack);
      auto* txt = world.CreateObject("Price", t);
      txt->SetLocalPosition({0, -0.004f, -cm::kTicketFace - 0.001f});
      auto* tm = txt->AddComponent<eng::TextMesh>();
      tm->text = "12.50";
      tm->fontSize = 0.045f;
    }
    return rack;
  }
  struct Shown {
    eng::GameObject* object;
    std::string label;
  };
  // A product on every place, one product per shelf, taking turns through `stock`.
  std::vector<Shown> Stock(eng::GameObject* rack, cm::RackKind kind,
                           const std::vector<Good>& stock) {
    std::vector<Shown> placed;
    int n = 0;
    for (const cm::ShelfLayout& s : cm::BuildRackModel(kind).shelves) {
      const Good& good = stock[static_cast<std::size_t>(n) % stock.size()];
      int place = 0;
      for (const Vec3& p : s.points)
        placed.push_back(
            {Put(good.mesh, p, {}, rack),
             good.name + " on shelf " + std::to_string(n) + ", place " + std::to_string(place++)});
      ++n;
    }
    return placed;
  }

  // Every one of `items` shows in the picture the camera now takes: some of it is seen (not
  // hidden behind the others), all of it lies inside the view (not clipped), and what is seen of
  // it lies nearer its own place than any other's (not run together with its neighbours). What
  // is seen of an item is what changes when it alone is left out.
  void ExpectEachShows(const std::vector<Shown>& items, const std::string& picture, int minPixels) {
    const eng::Picture whole = Draw(picture);
    const eng::Vec2 screen(kW, kH);
    std::vector<eng::Vec2> places;
    for (const Shown& it : items) {
      const eng::Vec3 c = cam->WorldToScreenPoint(
          it.object->GetComponent<eng::MeshRenderer>()->worldBounds().center(), screen);
      places.emplace_back(c.x, c.y);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(picture + ": " + items[i].label);
      const eng::Bounds b = items[i].object->GetComponent<eng::MeshRenderer>()->worldBounds();
      int outside = 0;
      for (int k = 0; k < 8; ++k) {
        const Vec3 corner((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y,
                          (k & 4) ? b.max.z : b.min.z);
        const Vec3 p = cam->WorldToScreenPoint(corner, screen);
        outside += !(p.z > 0 && p.x >= 0 && p.x < kW && p.y >= 0 && p.y < kH);
      }
      EXPECT_EQ(outside, 0) << "corners of its box outside the view";
      items[i].object->SetActive(false);
      const eng::Picture without = Draw("");
      items[i].object->SetActive(true);
      int seen = 0;
      eng::Vec2 sum(0.f);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (Differ(whole.at(x, y), without.at(x, y))) {
            ++seen;
            sum += eng::Vec2(static_cast<float>(x), static_cast<float>(y));
          }
      EXPECT_GE(seen, minPixels);
      if (seen == 0) continue;
      const eng::Vec2 centre = sum / static_cast<float>(seen);
      std::size_t nearest = i;
      for (std::size_t j = 0; j < places.size(); ++j)
        if (glm::distance(centre, places[j]) < glm::distance(centre, places[nearest])) nearest = j;
      EXPECT_EQ(nearest, i) << "seen round " << centre.x << ", " << centre.y << ", nearer "
                            << items[nearest].label;
    }
  }

  std::vector<Good> goods;
  eng::World world;
  eng::Light* sun = nullptr;
  eng::GameObject* camObj = nullptr;
  eng::Camera* cam = nullptr;
};

TEST_F(ModelsWindow, EveryProductShowsAtShelfDistance) {
  // Each product alone, seen from 0.9 m as from the aisle: it must cover a fair part of the view.
  Look({0, 0.55f, -0.9f}, {0, 0.05f, 0});
  const eng::Picture empty = Draw("models_empty");
  for (const Good& good : goods) {
    auto* g = Put(good.mesh, {0, 0, 0});
    const int covered = Differing(Draw("models_one"), empty);
    EXPECT_GT(covered, kW * kH / 1000) << good.name;
    EXPECT_LT(covered, kW * kH / 3) << good.name;
    world.DestroyImmediate(g);
  }
}

TEST_F(ModelsWindow, EveryProductShowsInTheRowsOfGoods) {
  // A row a group, seen from above and in front as a customer sees a low shelf; the last
  // group (the smallest goods, glasses) in front.
  std::vector<std::string> groups;
  for (const Good& g : goods)
    if (std::find(groups.begin(), groups.end(), g.group) == groups.end())
      groups.insert(groups.begin(), g.group);
  std::vector<Shown> items;
  for (std::size_t r = 0; r < groups.size(); ++r) {
    const std::vector<Good> row = Of(groups[r]);
    for (std::size_t c = 0; c < row.size(); ++c) {
      const float x = (static_cast<float>(c) - 0.5f * static_cast<float>(row.size() - 1)) * 0.45f;
      items.push_back({Put(row[c].mesh, {x, 0, 4.f + 0.55f * static_cast<float>(r)}), row[c].name});
    }
  }
  Look({0, 1.2f, 3.2f}, {0, 0.f, 5.f});
  ExpectEachShows(items, "models_products", 150);
}

TEST_F(ModelsWindow, EveryProductShowsOnTheRacks) {
  struct Stand {
    cm::RackKind kind;
    const char* name;
    float x;
    std::vector<std::string> groups;  // what its shelves hold
  };
  const Stand stands[] = {
      {cm::RackKind::ShoeWall, "shoes", -1.5f, {"Products/Shoes", "Products/FlipFlops"}},
      {cm::RackKind::SockHatRack, "socks", 0.3f, {"Products/Socks", "Products/Hats"}},
      {cm::RackKind::GlassesStand, "glasses", 1.7f, {"Products/Glasses"}}};
  std::vector<eng::GameObject*> racks;
  for (const Stand& s : stands) racks.push_back(Rack(s.kind, {s.x, 0, 0}));
  Look({0, 1.6f, -3.6f}, {0, 0.9f, 0});
  const eng::Picture bare = Draw("models_bare");
  std::vector<std::vector<Shown>> stocked;
  for (std::size_t i = 0; i < racks.size(); ++i) {
    // The groups take turns, shelf by shelf.
    std::vector<std::vector<Good>> groups;
    for (const std::string& g : stands[i].groups) groups.push_back(Of(g));
    std::vector<Good> stock;
    for (std::size_t k = 0; k < 8; ++k)
      for (const auto& g : groups)
        if (k < g.size()) stock.push_back(g[k]);
    ASSERT_FALSE(stock.empty()) << stands[i].name;
    stocked.push_back(Stock(racks[i], stands[i].kind, stock));
  }
  const eng::Picture full = Draw("models");
  // From across the shop every rack's goods show: each rack's part of the view changes.
  for (const Stand& s : stands) {
    const eng::Vec3 a = cam->WorldToScreenPoint({s.x + 0.4f, 1.4f, 0.f}, {kW, kH});
    const eng::Vec3 b = cam->WorldToScreenPoint({s.x - 0.4f, 0.3f, 0.f}, {kW, kH});
    int changed = 0, area = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y));
         ++y)
      for (int px = static_cast<int>(std::min(a.x, b.x)); px < static_cast<int>(std::max(a.x, b.x));
           ++px) {
        ++area;
        changed += Differ(full.at(px, y), bare.at(px, y));
      }
    ASSERT_GT(area, 1000) << s.name;
    EXPECT_GT(changed, area / 20) << "products on the " << s.name << " rack";
  }
  // Close to each rack, as a customer in front of it: every product on it shows.
  for (std::size_t i = 0; i < racks.size(); ++i) {
    const float x = stands[i].x;
    Look({x, 1.3f, -2.7f}, {x, 0.95f, 0});
    ExpectEachShows(stocked[i], std::string("models_close_") + stands[i].name, 40);
  }
}

TEST_F(ModelsWindow, EveryIconShowsWholeAndApartFromTheNext) {
  // The icons on one sheet, as a panel shows them: the left half on the interface's navy, the
  // right half on a cream card.
  const int s = 128, perRow = 9;
  const int rows = (static_cast<int>(goods.size()) + perRow - 1) / perRow;
  eng::Picture sheet(s * perRow, s * rows);
  auto background = [&](int x) {
    return x >= sheet.width / 2 ? std::array<std::uint8_t, 3>{255, 244, 226}
                                : std::array<std::uint8_t, 3>{46, 66, 87};
  };
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      std::uint8_t* d = sheet.at(x, y);
      const auto bg = background(x);
      d[0] = bg[0], d[1] = bg[1], d[2] = bg[2], d[3] = 255;
    }
  for (std::size_t i = 0; i < goods.size(); ++i) {
    ASSERT_NE(goods[i].icon, nullptr) << goods[i].name;
    const eng::Picture& icon = *goods[i].icon;
    ASSERT_EQ(icon.width, s) << goods[i].name;
    ASSERT_EQ(icon.height, s) << goods[i].name;
    const int ox = static_cast<int>(i) % perRow * s, oy = static_cast<int>(i) / perRow * s;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const std::uint8_t* src = icon.at(x, y);
        std::uint8_t* dst = sheet.at(ox + x, oy + y);
        const int a = src[3];
        for (int k = 0; k < 3; ++k)
          dst[k] = static_cast<std::uint8_t>((src[k] * a + dst[k] * (255 - a)) / 255);
      }
  }
  if (const char* dir = std::getenv("ST_RENDER_SHOTS"))
    eng::SavePng(sheet, std::string(dir) + "/icons.png");

  for (std::size_t i = 0; i < goods.size(); ++i) {
    SCOPED_TRACE(goods[i].name);
    const int ox = static_cast<int>(i) % perRow * s, oy = static_cast<int>(i) / perRow * s;
    // Seen on its card: a fair part of its square differs from the card.
    int seen = 0, onEdge = 0;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const bool differs = Differ(sheet.at(ox + x, oy + y), background(ox + x).data());
        seen += differs;
        onEdge += differs && (x == 0 || y == 0 || x == s - 1 || y == s - 1);
      }
    EXPECT_GT(seen, s * s / 10);
    EXPECT_LT(seen, s * s * 9 / 10);
    EXPECT_EQ(onEdge, 0) << "the drawing runs off its square";
    // Not the same picture as the next product's.
    if (i + 1 < goods.size()) {
      EXPECT_GT(Differing(*goods[i].icon, *goods[i + 1].icon), s * s / 20)
          << "looks like " << goods[i + 1].name;
    }
  }
}

}  // namespace
