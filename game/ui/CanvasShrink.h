#pragma once
// Keeps a full-screen canvas at least a given size in canvas units: where the screen is short
// for the scale its width gives (a long phone held sideways), the canvas scale shrinks so that
// the layout made for that size still fits. Never grows past the scale the canvas was given.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class CanvasShrink : public eng::ComponentT<CanvasShrink> {
 public:
  static constexpr const char* kTypeName = "CanvasShrink";

  eng::Vec2 minSize{2400.f, 1350.f};  // canvas units

  void Start() override;
  void LateUpdate() override { Fit(); }
  void Fit();

 private:
  float base_ = 0.f;  // the scale the canvas had when it started
};

}  // namespace game
