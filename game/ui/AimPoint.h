#pragma once
// The small mark at the centre of the screen where the pointing ray goes.
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class AimPoint : public eng::ComponentT<AimPoint> {
 public:
  static constexpr const char* kTypeName = "AimPoint";
  // Smallest and largest side of the mark in screen pixels: the side grows with the screen's
  // short side and stays within these whatever the canvas scale.
  static constexpr float kMinPixels = 12.f;
  static constexpr float kMaxPixels = 16.f;

  eng::Link<eng::GameObject> mark;  // the interface element that draws the point
  // Full-screen panels (price entry, settings, pause, ...): while one is open there is nothing
  // to aim at, and the mark is hidden.
  std::vector<eng::Link<eng::GameObject>> coveringPanels;

  // The mark's side in screen pixels for a screen of that many pixels on its short side.
  static float SideForScreen(float shortSidePixels);
  bool isCovered() const;

  void LateUpdate() override;
};

}  // namespace game
