#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class World;
class GameObject;
class Light;
}  // namespace eng

namespace content {

// Where the static shop puts the things later code needs to find (all also reachable by the
// object names listed in docs/SHOP.md).
struct ShopLayout {
  eng::Vec3 playerStart{0.f, 0.f, 0.f};  // feet position
  float playerYaw = 0;                   // degrees, positive turns right from -Z
  eng::GameObject* root = nullptr;       // "Shop": every object of the shop is below it
  eng::Vec3 entrance{0.f};               // door centre on the floor
  // The starting room's free floor (inner wall faces), y from the floor to the ceiling.
  eng::Vec3 roomMin{0.f}, roomMax{0.f};
  // Each bought section opens the next room along this offset (its dividing wall is
  // "ExpansionWall<n>", its floor "ExpansionArea<n>", n from 1).
  eng::Vec3 sectionStep{0.f};
  int sections = 0;
  int rackZones = 0;        // "RackZone0".. under "RackZones"
  int rackZonesInRoom = 0;  // the first ones lie in the starting room, the rest in the sections
  int rackZonesPerSection = 0;
  int placeZoneLayer = 0;  // the layer of the rack zones' triggers ("PlaceZone")
  // Where customers can walk: the whole building and the shop's pavement from one street end
  // to the other (the road and the far side are scenery).
  eng::Vec3 walkMin{0.f}, walkMax{0.f};
  // The daylight ("Sun", the light that casts shadows) and the ceiling lamps ("CeilingLamp<n>"
  // under "ShopLamps"), lit from the start; the day cycle switches these objects.
  eng::Light* sun = nullptr;
  std::vector<eng::GameObject*> lamps;
};

// Builds the static shop of the game scene: street, pavement, shop floor, walls with the
// entrance and windows, checkout counter area, laptop desk, garbage bin, sign posts, delivery
// point, ceiling lamps, sun and sky.
ShopLayout BuildShop(eng::World& world);

}  // namespace content
