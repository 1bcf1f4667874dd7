#pragma once
// Shops for measuring: a rack file of many full racks of the game's own rack kinds, written
// into the data folder before the game scene loads it, so a big shop's figures can be taken
// again on any machine.
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace content {

// "racks20" (the shop as a player fills it) or "racks200" (ten times that); none otherwise.
std::optional<int> BenchSceneRacks(std::string_view name);

// Replaces the rack file of the world's data folder with `racks` racks, every shelf full. They
// stand on the rack zones first, then along the front wall of the two sections, then in rows
// facing the shop on the road and the far pavement (the building holds about 20), kinds taken
// in turn and each shelf holding one product its rack accepts. Needs the catalogue registered.
bool WriteBenchShop(eng::World& world, int racks, std::string* error);

}  // namespace content
