#pragma once
// Tap selection: a short touch sends a ray from the main camera through the tapped point and
// the object it meets reacts to the tap.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Ray.h"

namespace game {

class IClickable;
class TouchManager;

class SelectDetector : public eng::ComponentT<SelectDetector> {
 public:
  static constexpr const char* kTypeName = "SelectDetector";
  // Touches held longer than this are holds (furniture moving), not taps.
  static constexpr float kMaxTapTime = 0.2f;

  eng::Ray ray;         // the last tap ray
  eng::RaycastHit hit;  // the last tap hit; no collider when it missed
  float distance = 10;  // replaced by Info::maxRaycastDistance when created

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Click(eng::Vec3 pos, float pressTime);

  SelectDetector() = default;
  SelectDetector(const SelectDetector& o)
      : ComponentT(o), ray(o.ray), distance(o.distance) {}  // the subscription is per live object

 private:
  eng::Ref<TouchManager> listening_;
};

// The tap reaction on an object: the first IClickable among its components.
IClickable* FindClickable(const eng::GameObject* g);

}  // namespace game
