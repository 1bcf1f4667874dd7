#pragma once
// A box standing for a product on the counter: a random colour, the product's picture on it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Material.h"

namespace eng {
class MeshRenderer;
}

namespace game {

class Icon;

class BoxForCase : public eng::ComponentT<BoxForCase> {
 public:
  static constexpr const char* kTypeName = "BoxForCase";
  eng::Link<eng::MeshRenderer> meshRenderer;
  std::vector<eng::Vec4> colors;
  std::vector<eng::Link<Icon>> icons;
  std::vector<eng::Material> materials;  // the renderer's, taken when the box is made

  void SetIcon(const std::string& sprite);
  void Awake() override;
};

}  // namespace game
