// The sun, the sky and the shop's ceiling lamps. The scene opens at nine in the morning with the
// sun at full strength and the lamps lit: a shop keeps its lights on by day, and the point lights
// give the floor and shelves the warm pools a room lit from the ceiling has. The lamps are the
// objects "CeilingLamp<n>" under "ShopLamps" (each holds its point light and its glowing
// diffuser, so switching the object switches both), handed out in ShopLights::lamps for the day
// cycle to switch; the sun is the one light that casts shadows.
#include <string>

#include "content/shop/ShopMaterials.h"
#include "content/shop/ShopParts.h"
#include "engine/core/World.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SkySettings.h"

namespace content::shop {

namespace {

using eng::Vec3;
using eng::MeshKit::TRS;
namespace mk = eng::MeshKit;

constexpr float kLampHang = 0.28f;  // the fixture's underside hangs this far below the ceiling

}  // namespace

ShopLights BuildLights(eng::World& world, eng::GameObject* root) {
  ShopLights out;
  // A high sun from the street side, a little to the left: the shop front and the pavement are
  // lit, and what stands in the shop casts its shadow close around its foot, where it reads from
  // every side.
  eng::GameObject* sunObj =
      Anchor(world, root, "Sun", {0.f, 20.f, 10.f}, LookAlong({0.3f, -0.88f, -0.36f}));
  auto* sun = sunObj->AddComponent<eng::Light>();
  sun->type = eng::LightType::Directional;
  sun->color = {0.94f, 0.9f, 0.82f};
  sun->intensity = 1.f;
  sun->shadows = eng::LightShadows::None;
  // Strong enough that a rack's shadow reads under the lamps' light, which it does not dim.
  sun->shadowStrength = 0.85f;
  out.sun = sun;

  auto* sky = Anchor(world, root, "Sky", {0.f, 0.f, 0.f})->AddComponent<eng::SkySettings>();
  sky->sky = eng::SkyMaterial::Day();
  sky->sky.top = {0.42f, 0.66f, 0.93f};
  sky->sky.horizon = {0.90f, 0.92f, 0.92f};
  sky->sky.ground = {0.66f, 0.60f, 0.50f};
  sky->sky.ambientIntensity = 0.5f;
  sky->sun = sun;

  // Six lamps over the starting room, then one per section (switched like the rest).
  std::vector<Vec3> spots;
  for (float z : {-2.3f, -5.7f})
    for (float x : {-3.3f, 0.f, 3.3f}) spots.push_back({x, 0.f, z});
  for (int s = 0; s < kSections; ++s)
    spots.push_back({kRoomRight + kSection * (static_cast<float>(s) + 0.5f), 0.f, -4.f});

  eng::GameObject* lamps = Anchor(world, root, "ShopLamps", {0.f, 0.f, 0.f});
  const eng::Mesh housing = mk::Cylinder(0.3f, 0.1f, 14);
  const eng::Mesh stem = mk::Cylinder(0.02f, kLampHang - 0.1f, 6);
  const eng::Mesh diffuser = mk::Cylinder(0.25f, 0.02f, 14);
  const auto glowDisc = std::make_shared<const eng::Mesh>(
      eng::MeshKit::Merge({{diffuser,
                            TRS({0.f, 0.f, 0.f}, eng::Identity(), {1.03f, 1.f, 1.03f}),
                            {1.f, 0.95f, 0.84f, 1.f}}}));
  const eng::Material glow = MakeMaterial(Look::Glow);
  Batch fixtures;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const float bottom = kCeiling - kLampHang;
    const Vec3 p = spots[i];
    fixtures.Add(housing, TRS({p.x, bottom + 0.05f, p.z}), colors::kFrame);
    fixtures.Add(stem, TRS({p.x, bottom + 0.1f + (kLampHang - 0.1f) * 0.5f, p.z}),
                 colors::kCharcoal);
    fixtures.Add(diffuser, TRS({p.x, bottom - 0.005f, p.z}), {0.86f, 0.85f, 0.82f, 1.f});

    eng::GameObject* lamp =
        Anchor(world, lamps, "CeilingLamp" + std::to_string(i), {p.x, bottom - 0.15f, p.z});
    auto* light = lamp->AddComponent<eng::Light>();
    light->type = eng::LightType::Point;
    light->color = {1.f, 0.88f, 0.70f};
    light->intensity = 0.45f;
    light->range = 6.5f;
    eng::GameObject* disc = Anchor(world, lamp, "Glow", {0.f, 0.14f, 0.f});
    disc->AddComponent<eng::MeshRenderer>(glowDisc, glow)->castShadows = false;
    out.lamps.push_back(lamp);
  }
  // Hung under the ceiling, which casts nothing either: their shadows would be blots on the floor.
  fixtures.Emit(world, root, "LampFixtures", MakeMaterial(Look::Paint), false);
  return out;
}

}  // namespace content::shop
