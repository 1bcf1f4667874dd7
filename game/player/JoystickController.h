#pragma once
#include "engine/core/Component.h"

namespace eng::ui {
class Joystick;
}

namespace game {

// Shows and hides the two on-screen sticks together (hidden while paused or at the checkout).
class JoystickController : public eng::ComponentT<JoystickController> {
 public:
  static constexpr const char* kTypeName = "JoystickController";
  eng::Link<eng::ui::Joystick> move;
  eng::Link<eng::ui::Joystick> turn;

  void Awake() override;
  void OnDestroy() override;
  void Open();
  void Close();
};

}  // namespace game
