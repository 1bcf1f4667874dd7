#pragma once
// The rack templates: one per kind of rack, kept in the registry under "Racks/<standId>".
#include <string>
#include <vector>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace content {

inline constexpr const char* kRackTemplateFolder = "Racks";
std::string RackTemplatePath(int standId);

// Builds and registers the shoe wall (1), the sock-and-hat rack (2) and the glasses stand (3);
// returns them in stand-id order, for the DataController's `racks`.
std::vector<eng::GameObject*> RegisterRackTemplates(eng::World& world);

}  // namespace content
