#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng::ui {
class Text;
class Image;
}  // namespace eng::ui

namespace game {

// Shows the level label ("Level " and the stored "FakeLevelId").
class SceneControl : public eng::ComponentT<SceneControl> {
 public:
  static constexpr const char* kTypeName = "SceneControl";
  std::vector<eng::ui::Text*> levelText;
  void Start() override;
};

// A picture element of list rows.
class IconUI : public eng::ComponentT<IconUI> {
 public:
  static constexpr const char* kTypeName = "IconUI";
  eng::ui::Image* icon = nullptr;
  void SetIcon(const std::string& sprite);
};

}  // namespace game
