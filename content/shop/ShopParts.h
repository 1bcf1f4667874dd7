#pragma once
// The pieces the shop is assembled from, shared by the files of content/shop. The numbers
// here are the shop's plan; docs/SHOP.md draws it.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class World;
class GameObject;
class Light;
}  // namespace eng

namespace content::shop {

// World units. The street runs along X in front of the shop (+Z); the shop lies at z < 0.
inline constexpr float kWall = 0.2f;      // wall thickness, walls centred on their lines
inline constexpr float kCeiling = 3.2f;   // underside of the ceiling
inline constexpr float kRoomLeft = -5.f;  // wall lines of the starting room
inline constexpr float kRoomRight = 5.f;  // ExpansionWall1
inline constexpr float kFront = 0.f;
inline constexpr float kBack = -8.f;
inline constexpr float kSection = 5.f;  // each bought section adds this much along +X
inline constexpr int kSections = 2;
inline constexpr float kBuildingRight = kRoomRight + kSection * kSections;  // outer right wall
inline constexpr float kDoorHalf = 0.8f;  // the entrance gap is 1.6 wide, centred on x = 0
inline constexpr float kDoorTop = 2.2f;
inline constexpr float kSill = 0.45f;  // windows
inline constexpr float kWindowTop = 2.85f;
inline constexpr float kFacadeTop = 4.3f;  // parapet above the shop front

// The street.
inline constexpr float kStreetLeft = -26.f;  // where the walkable street ends
inline constexpr float kStreetRight = 36.f;
inline constexpr float kKerb = 4.5f;       // pavement z from 0 to here
inline constexpr float kRoadFar = 11.5f;   // road z from kKerb to here, far pavement beyond
inline constexpr float kFarEdge = 14.5f;   // far pavement ends at a hedge
inline constexpr float kRoadDrop = 0.15f;  // the road lies this much below the pavements

inline constexpr int kRackZonesInRoom = 9;
inline constexpr int kRackZonesPerSection = 4;
inline constexpr const char* kPlaceZoneLayer = "PlaceZone";

struct RackZonePlace {
  float x, z, yaw;  // yaw: the way a rack placed here faces (its front, toward the aisle)
};
// Starting room first (kRackZonesInRoom of them), then kRackZonesPerSection per section.
std::vector<RackZonePlace> RackZonePlaces();

// Yaw in degrees, positive turning right (clockwise seen from above) from -Z, as the player's.
eng::Quat Yaw(float degrees);
// A rotation whose forward (-Z) points along `dir`.
eng::Quat LookAlong(const eng::Vec3& dir);

// An empty, named marker object.
eng::GameObject* Anchor(eng::World& world, eng::GameObject* parent, std::string name,
                        const eng::Vec3& localPos, const eng::Quat& localRot = eng::Identity());
// A static solid box (no mesh), for walls, furniture bodies and blockers. `walkable` false keeps
// the walkable surface off its top (counters, wall tops).
eng::GameObject* Blocker(eng::World& world, eng::GameObject* parent, std::string name,
                         const eng::Vec3& center, const eng::Vec3& size, bool walkable = false);

void BuildStructure(eng::World& world, eng::GameObject* root);
void BuildFurniture(eng::World& world, eng::GameObject* root);
void BuildRackZones(eng::World& world, eng::GameObject* root);
void BuildStreet(eng::World& world, eng::GameObject* root);
struct ShopLights {
  eng::Light* sun = nullptr;            // "Sun": the daylight, and the light that casts shadows
  std::vector<eng::GameObject*> lamps;  // "CeilingLamp<n>": the lamps the day cycle switches
};
ShopLights BuildLights(eng::World& world, eng::GameObject* root);

}  // namespace content::shop
