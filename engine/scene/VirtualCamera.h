#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/scene/Listed.h"

namespace eng {

// A place the main camera can be: switched on while its component is enabled and its object
// active. The CameraBrain shows the switched-on one with the highest priority (the latest
// switched on among equals).
class VirtualCamera : public ComponentT<VirtualCamera>, public Listed<VirtualCamera> {
 public:
  static constexpr const char* kTypeName = "VirtualCamera";
  int priority = 10;
  Ref<GameObject> follow;    // when set, the view is exactly this object's position and rotation
  float fieldOfView = 60.f;  // vertical degrees given to the main camera
  float blendInTime = -1.f;  // seconds to blend to this camera; negative: the brain's default

  Vec3 position() const;
  Quat rotation() const;
  std::uint64_t activationOrder() const { return order_; }

  void OnEnable() override;
  void OnDisable() override { Leave(); }

 private:
  std::uint64_t order_ = 0;
};

}  // namespace eng
