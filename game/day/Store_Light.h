#pragma once
// The shop's lighting across day and night: a dimmed sun and the lamps lit at night, the full
// sun and the lamps off by day.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/scene/Light.h"

namespace game {

class Store_Light : public eng::ComponentT<Store_Light> {
 public:
  static constexpr const char* kTypeName = "Store_Light";
  eng::Link<eng::Light> directionLight;            // the sunlight
  std::vector<eng::Link<eng::GameObject>> lights;  // the lamps, switched by their objects

  static constexpr float kNightSun = 0.2f;
  static constexpr float kDaySun = 1.f;

  void Open();   // night
  void Close();  // day

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
