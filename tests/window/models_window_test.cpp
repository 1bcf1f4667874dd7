// Draws the product models, the racks and their tickets under Xvfb. With ST_RENDER_SHOTS set the
// pictures are written there (models.png, models_products.png, models_close.png, icons.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
#include "support/RenderTestWindow.h"
#include "window/RenderWindowTest.h"

namespace {

using content::models::ProductLook;
using eng::Vec3;
using eng::Vec4;
namespace cm = content::models;

// Looks as a catalogue would give them: main colour, accent colour, style.
std::vector<ProductLook> Looks() {
  return {
      {"Shoe", {0.85f, 0.25f, 0.22f}, {0.97f, 0.97f, 0.95f}, 0},
      {"Shoe", {0.45f, 0.3f, 0.2f}, {0.25f, 0.18f, 0.12f}, 1},
      {"Shoe", {0.12f, 0.12f, 0.13f}, {0.35f, 0.22f, 0.15f}, 2},
      {"Shoe", {0.75f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f}, 3},
      {"Sock", {0.95f, 0.95f, 0.93f}, {0.2f, 0.35f, 0.7f}, 0},
      {"Sock", {0.25f, 0.3f, 0.38f}, {0.85f, 0.75f, 0.3f}, 1},
      {"Sock", {0.95f, 0.9f, 0.8f}, {0.9f, 0.35f, 0.3f}, 2},
      {"Sock", {0.12f, 0.15f, 0.35f}, {0.9f, 0.9f, 0.95f}, 3},
      {"Flipflop", {0.25f, 0.65f, 0.85f}, {0.98f, 0.85f, 0.25f}, 0},
      {"Flipflop", {0.95f, 0.45f, 0.1f}, {0.1f, 0.1f, 0.12f}, 1},
      {"Flipflop", {0.9f, 0.4f, 0.6f}, {0.98f, 0.98f, 0.98f}, 2},
      {"Hat", {0.2f, 0.3f, 0.6f}, {0.95f, 0.95f, 0.95f}, 0},
      {"Hat", {0.85f, 0.78f, 0.6f}, {0.45f, 0.35f, 0.25f}, 1},
      {"Hat", {0.35f, 0.3f, 0.28f}, {0.12f, 0.12f, 0.12f}, 2},
      {"Glasses", {0.1f, 0.1f, 0.1f}, {0.4f, 0.45f, 0.5f}, 0},
      {"Glasses", {0.7f, 0.5f, 0.25f}, {0.8f, 0.9f, 0.95f}, 1},
      {"Glasses", {0.85f, 0.72f, 0.35f}, {0.3f, 0.45f, 0.3f}, 2},
      {"Glasses", {0.75f, 0.6f, 0.25f}, {0.1f, 0.1f, 0.12f}, 3},
  };
}

class ModelsWindow : public testing_support::RenderWindowTest<1280, 720> {
 protected:
  void SetUp() override {
    RenderWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    world.CreateObject("Sky")->AddComponent<eng::SkySettings>();
    auto* sunObj = world.CreateObject("Sun");
    sunObj->localRotation = eng::EulerDeg(-55, 200);
    sun = sunObj->AddComponent<eng::Light>();
    sun->type = eng::LightType::Directional;
    sun->shadows = eng::LightShadows::Soft;
    camObj = world.CreateObject("Main Camera");
    cam = camObj->AddComponent<eng::Camera>();
    eng::Material floorMat;
    floorMat.baseColor = {0.86f, 0.78f, 0.66f, 1.f};
    Put(std::make_shared<const eng::Mesh>(eng::MeshKit::Plane({30, 30})), {0, 0, 0}, floorMat);
  }
  eng::GameObject* Put(std::shared_ptr<const eng::Mesh> mesh, Vec3 pos, eng::Material m = {},
                       eng::GameObject* parent = nullptr, eng::Quat rot = eng::Identity()) {
    auto* g = world.CreateObject("Part", parent);
    g->localPosition = pos;
    g->localRotation = rot;
    g->AddComponent<eng::MeshRenderer>(std::move(mesh), m);
    return g;
  }
  void Look(Vec3 from, Vec3 at) {
    camObj->localPosition = from;
    const Vec3 d = glm::normalize(at - from);
    camObj->localRotation = glm::quatLookAtRH(d, eng::kUp);
  }
  eng::Picture Draw(const std::string& name) { return DrawFrame(world, name); }
  // A rack with a priced ticket on every shelf.
  eng::GameObject* Rack(cm::RackKind kind, Vec3 pos) {
    const cm::RackModel r = cm::BuildRackModel(kind);
    auto* rack = Put(r.mesh, pos);
    for (const cm::ShelfLayout& s : r.shelves) {
      auto* t = Put(cm::TicketMesh(), s.ticket, {}, rack);
      auto* txt = world.CreateObject("Price", t);
      txt->localPosition = {0, -0.004f, -cm::kTicketFace - 0.001f};
      auto* tm = txt->AddComponent<eng::TextMesh>();
      tm->text = "12.50";
      tm->fontSize = 0.045f;
    }
    return rack;
  }
  // A product on every place, one look per shelf.
  void Stock(eng::GameObject* rack, cm::RackKind kind, const std::vector<ProductLook>& looks) {
    int n = 0;
    for (const cm::ShelfLayout& s : cm::BuildRackModel(kind).shelves) {
      const ProductLook& look = looks[static_cast<std::size_t>(n++) % looks.size()];
      for (const Vec3& p : s.points) Put(cm::ProductMesh(look), p, {}, rack);
    }
  }

  eng::World world;
  eng::Light* sun = nullptr;
  eng::GameObject* camObj = nullptr;
  eng::Camera* cam = nullptr;
};

int Differing(const eng::Picture& a, const eng::Picture& b) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
            std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
        30)
      ++n;
  return n;
}

TEST_F(ModelsWindow, EveryProductShowsAtShelfDistance) {
  // Each product alone, seen from 0.9 m as from the aisle: it must cover a fair part of the view.
  Look({0, 0.55f, -0.9f}, {0, 0.05f, 0});
  const eng::Picture empty = Draw("models_empty");
  for (const ProductLook& look : Looks()) {
    auto* g = Put(cm::ProductMesh(look), {0, 0, 0});
    const int covered = Differing(Draw("models_one"), empty);
    EXPECT_GT(covered, kW * kH / 1000) << look.kind << " style " << look.style;
    EXPECT_LT(covered, kW * kH / 3) << look.kind << " style " << look.style;
    world.DestroyImmediate(g);
  }
}

TEST_F(ModelsWindow, ProductsRacksAndIcons) {
  // A row of every product on the floor.
  const auto looks = Looks();
  // Two rows, seen from above and in front as a customer would see a low shelf.
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const float row = i < 11 ? 0.f : 1.f;
    const float col = i < 11 ? static_cast<float>(i) - 5.f : static_cast<float>(i - 11) - 3.f;
    Put(cm::ProductMesh(looks[i]), {-0.3f * col, 0, 4.f + 0.35f * row});
  }
  Look({0, 0.95f, 2.75f}, {0, 0.05f, 4.2f});
  Draw("models_products");
  Look({0.1f, 0.3f, 3.75f}, {0.75f, 0.06f, 4.f});
  Draw("models_shoes");

  auto* shoes = Rack(cm::RackKind::ShoeWall, {-1.5f, 0, 0});
  auto* socks = Rack(cm::RackKind::SockHatRack, {0.3f, 0, 0});
  auto* glasses = Rack(cm::RackKind::GlassesStand, {1.7f, 0, 0});
  Look({0, 1.6f, -3.6f}, {0, 0.9f, 0});
  const eng::Picture bare = Draw("models_bare");
  Stock(shoes, cm::RackKind::ShoeWall, {looks[0], looks[1], looks[3], looks[8]});
  Stock(socks, cm::RackKind::SockHatRack, {looks[4], looks[7], looks[11], looks[12]});
  Stock(glasses, cm::RackKind::GlassesStand, {looks[14], looks[15], looks[16], looks[17]});
  const eng::Picture racks = Draw("models");
  // From across the shop every rack's goods show: each rack's part of the view changes.
  for (auto [rack, x] : {std::pair{shoes, -1.5f}, {socks, 0.3f}, {glasses, 1.7f}}) {
    const eng::Vec2 a = cam->WorldToScreenPoint({x + 0.4f, 1.4f, 0.f}, {kW, kH});
    const eng::Vec2 b = cam->WorldToScreenPoint({x - 0.4f, 0.3f, 0.f}, {kW, kH});
    int changed = 0, area = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y));
         ++y)
      for (int px = static_cast<int>(std::min(a.x, b.x)); px < static_cast<int>(std::max(a.x, b.x));
           ++px) {
        const std::uint8_t *p = racks.at(px, y), *q = bare.at(px, y);
        ++area;
        changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
      }
    ASSERT_GT(area, 1000) << rack->name();
    EXPECT_GT(changed, area / 20) << "products on rack at x " << x;
  }
  Look({-1.5f, 1.6f, -1.4f}, {-1.5f, 0.8f, 0});
  Draw("models_close");
  Look({1.2f, 1.6f, -1.3f}, {1.5f, 0.9f, 0});
  Draw("models_close2");

  // The icons on one sheet, on a card colour, as a panel shows them.
  const int s = 128;
  eng::Picture sheet(s * 9, s * 2);
  // Left half on the interface's navy, right half on a cream card.
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      std::uint8_t* d = sheet.at(x, y);
      const bool cream = x >= sheet.width / 2;
      d[0] = cream ? 255 : 46, d[1] = cream ? 244 : 66, d[2] = cream ? 226 : 87, d[3] = 255;
    }
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const eng::Picture icon = cm::ProductIcon(looks[i], s);
    const int ox = static_cast<int>(i % 9) * s, oy = static_cast<int>(i / 9) * s;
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
}

}  // namespace
