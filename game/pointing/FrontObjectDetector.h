#pragma once
// The pointing ray: every frame, what lies straight ahead of the player's view is told it is
// looked at.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {
class World;
}

namespace game {

class IOnCross;

class FrontObjectDetector : public eng::ComponentT<FrontObjectDetector> {
 public:
  static constexpr const char* kTypeName = "FrontObjectDetector";

  float detectionRange = 20;  // replaced by Info::maxRaycastDistance when created
  std::uint32_t layerMask = eng::kDefaultRaycastLayers;

  void Awake() override;
  void Update() override;

  // The nearest thing the ray meets now, without telling anyone.
  std::optional<eng::RaycastHit> Cast() const;

  // What the player's view can point at: every layer but "Ignore Raycast", the interface, the
  // player's own body ("Player") and the rack place zones ("PlaceZone"). Trigger colliders are
  // never hit by the pointing ray, whatever their layer.
  static std::uint32_t DefaultLayerMask(const eng::World& world);
};

// The look reaction on an object: the first IOnCross among its components.
IOnCross* FindOnCross(const eng::GameObject* g);

}  // namespace game
