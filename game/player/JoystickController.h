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
  eng::ui::Joystick* move = nullptr;
  eng::ui::Joystick* turn = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void Open();
  void Close();
  void RemapRefs(const eng::CloneMap& m) override {
    move = m(move);
    turn = m(turn);
  }
};

}  // namespace game
