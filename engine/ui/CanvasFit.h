#pragma once
// A canvas that takes the scale of another one (the screen's) and shrinks below it only as far
// as its content needs to fit the screen: full-screen panels on short or narrow screens.
#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/ui/Widgets.h"

namespace eng::ui {

class CanvasFit : public ComponentT<CanvasFit> {
 public:
  static constexpr const char* kTypeName = "CanvasFit";
  // The canvas whose scale this one starts from; without it the own scale is left as it is.
  Link<Canvas> base;
  // The box the content needs, and the free band it keeps from each screen edge, in units of
  // the base canvas.
  Vec2 content{0.f, 0.f};
  float margin = 40.f;

  // The scale for a screen of `screen` pixels at base scale `baseScale`: never above it.
  static float FitScale(float baseScale, Vec2 screen, Vec2 content, float margin);
  // Sets the own canvas's scale for the screen now.
  void Apply();

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
};

}  // namespace eng::ui
