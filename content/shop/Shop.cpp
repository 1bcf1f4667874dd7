#include "content/shop/Shop.h"

#include "content/shop/ShopMaterials.h"
#include "content/shop/ShopParts.h"
#include "engine/core/World.h"
#include "engine/nav/NavModifier.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Enclosure.h"
#include "engine/scene/MeshKit.h"

namespace content {

namespace shop {

eng::Quat Yaw(float degrees) { return glm::angleAxis(glm::radians(-degrees), eng::kUp); }

eng::Quat LookAlong(const eng::Vec3& dir) {
  const eng::Vec3 d = glm::normalize(dir);
  const eng::Vec3 up = std::abs(d.y) > 0.999f ? eng::Vec3(0.f, 0.f, -1.f) : eng::kUp;
  return glm::quatLookAt(d, up);
}

eng::GameObject* Anchor(eng::World& world, eng::GameObject* parent, std::string name,
                        const eng::Vec3& localPos, const eng::Quat& localRot) {
  eng::GameObject* g = world.CreateObject(std::move(name), parent);
  g->SetLocalPosition(localPos);
  g->SetLocalRotation(localRot);
  return g;
}

eng::GameObject* Blocker(eng::World& world, eng::GameObject* parent, std::string name,
                         const eng::Vec3& center, const eng::Vec3& size, bool walkable) {
  eng::GameObject* g = Anchor(world, parent, std::move(name), center);
  g->AddComponent<eng::BoxCollider>(size);
  if (!walkable) g->AddComponent<eng::NavModifier>()->walkable = false;
  return g;
}

namespace {

using eng::Vec3;

// The points customers and the player move between: street ends, the pavement walk, the door.
void BuildWaypoints(eng::World& world, eng::GameObject* root) {
  Anchor(world, root, "PlayerStart", {2.6f, 0.f, -5.6f}, Yaw(205.f));
  Anchor(world, root, "Entrance", {0.f, 0.f, kFront}, Yaw(180.f));
  Anchor(world, root, "ShopInsidePoint", {0.f, 0.f, -1.2f}, Yaw(180.f));

  // Boxes arrive here, on the floor right of the door, with room for a metre around.
  eng::GameObject* delivery = Anchor(world, root, "DeliveryPoint", {3.f, 0.f, -1.6f});
  Batch mark;
  for (int side = 0; side < 4; ++side) {
    const eng::Quat r = Yaw(90.f * static_cast<float>(side));
    for (int dash = 0; dash < 4; ++dash) {
      const float along = -0.675f + 0.45f * static_cast<float>(dash);
      mark.Box(r * Vec3(along, 0.004f, -0.8f), {0.3f, 0.008f, 0.07f}, colors::kMustard, r);
    }
  }
  mark.Emit(world, delivery, "DeliveryMark", MakeMaterial(Look::Paint), false);

  eng::GameObject* spawns = Anchor(world, root, "SpawnPoints", {0.f, 0.f, 0.f});
  Anchor(world, spawns, "SpawnLeft", {kStreetLeft + 2.f, 0.f, 2.6f}, Yaw(90.f));
  Anchor(world, spawns, "SpawnRight", {kStreetRight - 2.f, 0.f, 2.6f}, Yaw(-90.f));
  // Customers who leave walk out along the pavement and round the corner at either end.
  Anchor(world, root, "ExitPoint", {kStreetRight - 2.5f, 0.f, 1.8f});
  Anchor(world, root, "ExitPointLeft", {kStreetLeft + 2.5f, 0.f, 1.8f});

  // Along the shop's pavement from the left end to the right end; point 2 is at the door.
  eng::GameObject* path = Anchor(world, root, "StreetPath", {0.f, 0.f, 0.f});
  const float xs[] = {kStreetLeft + 3.f, -12.f, 0.f, 12.f, 24.f, kStreetRight - 3.f};
  for (int i = 0; i < 6; ++i)
    Anchor(world, path, "StreetPath" + std::to_string(i), {xs[i], 0.f, 2.6f}, Yaw(90.f));
}

}  // namespace
}  // namespace shop

ShopLayout BuildShop(eng::World& world) {
  using namespace shop;
  eng::World::ConstructionScope scope(world);
  RegisterTextures(world.registry);
  eng::GameObject* root = world.CreateObject("Shop");

  const ShopLights lights = BuildLights(world, root);
  BuildStructure(world, root);
  BuildFurniture(world, root);
  BuildRackZones(world, root);
  BuildStreet(world, root);
  BuildWaypoints(world, root);
  // The building, the street and the furniture that never moves, drawn as a few meshes. The
  // name board keeps its own mesh: it is outlined while the player looks at it.
  static constexpr const char* kStatic[] = {
      "Floor",        "Walls",       "Roof",    "Ceiling",      "Awning",           "AwningFrame",
      "CounterBody",  "CounterTrim", "DeskTop", "DeskFrame",    "BinBody",          "PlantMesh",
      "DeliveryMark", "Pavement",    "Road",    "StreetDetail", "StreetLampGlobes", "Neighbourhood",
  };
  const eng::GameObject* walls = root->Find("Walls");
  MergeStaticParts(world, root, kStatic,
                   walls->GetComponent<eng::Enclosure>()->outer.Transformed(walls->localToWorld()));

  ShopLayout layout;
  layout.root = root;
  layout.playerStart = root->Find("PlayerStart")->position();
  layout.playerYaw = 205.f;
  layout.entrance = {0.f, 0.f, kFront};
  layout.roomMin = {kRoomLeft + kWall * 0.5f, 0.f, kBack + kWall * 0.5f};
  layout.roomMax = {kRoomRight - kWall * 0.5f, kCeiling, kFront - kWall * 0.5f};
  layout.sectionStep = {kSection, 0.f, 0.f};
  layout.sections = kSections;
  const eng::GameObject* zones = root->Find("RackZones");
  layout.rackZones = static_cast<int>(zones->childCount());
  layout.rackZonesInRoom = kRackZonesInRoom;
  layout.rackZonesPerSection = (layout.rackZones - kRackZonesInRoom) / kSections;
  layout.placeZoneLayer = world.NameToLayer(kPlaceZoneLayer);
  layout.walkMin = {kStreetLeft - 0.5f, -1.f, kBack - kWall};
  layout.walkMax = {kStreetRight + 0.5f, kCeiling + 0.5f, kKerb + 0.3f};
  layout.sun = lights.sun;
  layout.lamps = lights.lamps;
  return layout;
}

}  // namespace content
