#pragma once
// The rack templates: one per kind of rack, kept in the registry under "Racks/<standId>".
#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace content {

inline constexpr const char* kRackTemplateFolder = "Racks";
std::string RackTemplatePath(int standId);

// A new rack tree of that kind, outside any world (furniture boxes carry one as their
// product); none for an unknown stand id. `ignoreRaycastLayer`: the layer of the rack's solid
// frame and moving trigger, which the view passes through.
std::unique_ptr<eng::GameObject> BuildRackTemplate(int standId, int ignoreRaycastLayer);

// Builds and registers the shoe wall (1), the sock-and-hat rack (2) and the glasses stand (3);
// returns them in stand-id order, for the DataController's `racks`.
std::vector<eng::GameObject*> RegisterRackTemplates(eng::World& world);

}  // namespace content
