#pragma once
// The delivery box templates, kept in the registry under "Boxes/<name>": one product box per
// kind of goods and one furniture box per kind of rack.
#include <string>
#include <vector>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace content {

inline constexpr const char* kBoxTemplateFolder = "Boxes";

// What a template holds, as the catalogue check needs it.
struct BoxTemplateInfo {
  std::string path;  // "Boxes/Sock_Box"
  int slots = 0;
  bool isDouble = false;
  bool furniture = false;
};
const std::vector<BoxTemplateInfo>& BoxTemplateInfos();

// Builds and registers every box template; returns them for the box store's templates.
std::vector<eng::GameObject*> RegisterBoxTemplates(eng::World& world);

}  // namespace content
