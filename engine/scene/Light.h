#pragma once
#include "engine/core/GameObject.h"
#include "engine/scene/Listed.h"

namespace eng {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A directional light shines along its object's forward (-Z); a point light from its position
// out to `range`. Lamps are switched by their object's active flag or the component's enabled flag.
// Shadows are cast by directional lights; for point lights the setting is kept but not drawn.
class Light : public ComponentT<Light>, public Listed<Light> {
 public:
  static constexpr const char* kTypeName = "Light";
  LightType type = LightType::Point;
  Vec3 color{1.f};  // sRGB
  float intensity = 1.f;
  float range = 10.f;  // point lights: no light beyond this distance
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 0.75f;  // 1: fully dark in shadow (ambient light still reaches)

  Vec3 direction() const { return gameObject() ? gameObject()->forward() : kForward; }

  void OnEnable() override { Join(); }
  void OnDisable() override { Leave(); }
};

}  // namespace eng
