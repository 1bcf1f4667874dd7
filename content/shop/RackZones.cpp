// The marked places on the floor where racks may stand: a flat marker and a trigger each.
#include <memory>
#include <string>

#include "content/shop/ShopMaterials.h"
#include "content/shop/ShopParts.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MeshRenderer.h"
#include "game/stock/CarryAvailablePlace.h"

namespace content::shop {

namespace {

using eng::Vec3;

constexpr float kZoneW = 1.8f, kZoneD = 0.8f;
// The trigger floats just above the floor, so a rack standing in it touches the zone only.
constexpr float kTriggerBottom = 0.02f, kTriggerHeight = 0.3f;

}  // namespace

std::vector<RackZonePlace> RackZonePlaces() {
  std::vector<RackZonePlace> z{
      {-0.3f, -7.4f, 180.f}, {1.7f, -7.4f, 180.f},  {3.7f, -7.4f, 180.f},  // along the back wall
      {0.f, -5.3f, 0.f},     {1.9f, -5.3f, 0.f},                           // island, back side
      {0.f, -4.5f, 180.f},   {1.9f, -4.5f, 180.f},                         // island, front side
      {4.45f, -5.3f, -90.f}, {4.45f, -3.3f, -90.f},                        // along the right wall
  };
  for (int s = 0; s < kSections; ++s) {
    const float mid = kRoomRight + kSection * (static_cast<float>(s) + 0.5f);
    z.push_back({mid - 1.f, -7.4f, 180.f});
    z.push_back({mid + 1.f, -7.4f, 180.f});
    z.push_back({mid, -4.9f, 0.f});
    z.push_back({mid, -4.1f, 180.f});
  }
  return z;
}

namespace {

std::shared_ptr<const eng::Mesh> MarkerMesh() {
  Batch b;
  const float e = 0.05f, y = 0.004f;
  b.Box({0.f, y, 0.f}, {kZoneW - 2 * e, 0.006f, kZoneD - 2 * e}, colors::kZone);
  b.Box({0.f, y + 0.001f, -kZoneD * 0.5f + e * 0.5f}, {kZoneW, 0.008f, e}, colors::kZoneEdge);
  b.Box({0.f, y + 0.001f, kZoneD * 0.5f - e * 0.5f}, {kZoneW, 0.008f, e}, colors::kZoneEdge);
  b.Box({-kZoneW * 0.5f + e * 0.5f, y + 0.001f, 0.f}, {e, 0.008f, kZoneD - 2 * e},
        colors::kZoneEdge);
  b.Box({kZoneW * 0.5f - e * 0.5f, y + 0.001f, 0.f}, {e, 0.008f, kZoneD - 2 * e},
        colors::kZoneEdge);
  // An arrow at the front edge shows which way a rack will face.
  b.Box({0.f, y + 0.001f, -kZoneD * 0.5f + 0.16f}, {0.3f, 0.008f, 0.06f}, colors::kZoneEdge);
  return std::make_shared<const eng::Mesh>(b.mesh());
}

}  // namespace

void BuildRackZones(eng::World& world, eng::GameObject* root) {
  const int layer = world.AddLayer(kPlaceZoneLayer);
  eng::GameObject* group = Anchor(world, root, "RackZones", {0.f, 0.f, 0.f});
  const auto mesh = MarkerMesh();
  const eng::Material mat = MakeMaterial(Look::Paint);
  const std::vector<RackZonePlace> zones = RackZonePlaces();
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const RackZonePlace& z = zones[i];
    eng::GameObject* g =
        Anchor(world, group, "RackZone" + std::to_string(i), {z.x, 0.f, z.z}, Yaw(z.yaw));
    g->SetLayer(layer);
    auto* r = g->AddComponent<eng::MeshRenderer>(mesh, mat);
    r->castShadows = false;
    auto* t = g->AddComponent<eng::BoxCollider>(Vec3(kZoneW, kTriggerHeight, kZoneD));
    t->SetCenter({0.f, kTriggerBottom + kTriggerHeight * 0.5f, 0.f});
    t->SetTrigger(true);
    g->AddComponent<game::CarryAvailablePlace>();
  }
}

}  // namespace content::shop
