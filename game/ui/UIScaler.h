#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {
class Canvas;
}

namespace game {

// The shared correction subtracted from every canvas scale.
struct UIScalerSO {
  float offset = 0.2f;
  static constexpr const char* kPath = "UI/UIScaler_SO";
};

// Base canvas scale for a screen width in pixels.
float BaseScaleForWidth(float widthPixels);

// Sizes its canvas once, from the screen width, when it is created.
class UIScaler : public eng::ComponentT<UIScaler> {
 public:
  static constexpr const char* kTypeName = "UIScaler";
  const UIScalerSO* uIScalerSO = nullptr;
  eng::ui::Canvas* canvasScaler = nullptr;
  eng::Vec2 pixelSize{0.f};
  float offset = 0;
  float infoWidth = 0;

  void Awake() override { RestoreSize(); }
  void RestoreSize();
};

}  // namespace game
