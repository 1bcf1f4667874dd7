#pragma once
// One picture surface of a counter box.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class Icon : public eng::ComponentT<Icon> {
 public:
  static constexpr const char* kTypeName = "Icon";
  eng::Link<eng::SpriteRenderer> spriteRenderer;
  void SetIcon(const std::string& sprite);
};

}  // namespace game
