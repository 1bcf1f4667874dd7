#pragma once
// Hold a finger on a standing rack to pick it up: a pause, then a fill image that grows until
// the rack follows the player.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Ray.h"

namespace eng::ui {
class Image;
}

namespace game {

class Carry;
class TouchManager;

class CarryDetector : public eng::ComponentT<CarryDetector> {
 public:
  static constexpr const char* kTypeName = "CarryDetector";
  static constexpr float kPickUpAt = 3.f;    // progress that picks the piece up
  static constexpr float kPause = 1.f;       // seconds of holding before progress shows
  static constexpr float kWalkLimit = 0.5f;  // walking faster abandons the hold

  std::uint32_t layer = eng::kDefaultRaycastLayers;
  eng::Link<eng::ui::Image> fillImage;
  eng::Ray ray;
  eng::RaycastHit hit;
  eng::Vec3 objectPos{0.f};
  float myPressTime = 0;
  eng::Link<Carry> carryBegan;
  float distance = 3;
  float speed = 2;
  float waitTime = 0;

  void Began(eng::Vec3 pos, float pressTime);
  void Hold(eng::Vec3 pos, float pressTime);
  void MoveEndClick(eng::Vec3 pos, float pressTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Cast(eng::Vec3 pos);
  void SetFill(float amount);
  bool Blocked() const;
  eng::Link<TouchManager> listening_;
};

}  // namespace game
