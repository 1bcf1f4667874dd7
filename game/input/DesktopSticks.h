#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {
class Joystick;
}

namespace game {

// On the desktop, keys and the mouse move the on-screen sticks as a thumb would, so the game's
// rules see one kind of input: W A S D or the arrows walk; Q E turn, R F tilt; a right-mouse
// drag looks around. The look stick works like a touch pad, so a held key sweeps the knob
// across and starts the sweep again, as a thumb swiping repeatedly would.
class DesktopSticks : public eng::ComponentT<DesktopSticks> {
 public:
  static constexpr const char* kTypeName = "DesktopSticks";
  eng::Link<eng::ui::Joystick> move;
  eng::Link<eng::ui::Joystick> turn;
  float sweepPerSecond = 0.8f;  // stick ranges per second while a look key is held
  float mouseRadius = 220.f;    // pixels of mouse travel for a full stick range

  void Update() override;

 private:
  bool moving_ = false;
  bool turning_ = false;
  bool restart_ = false;
  eng::Vec2 sweep_{0.f};
  eng::Vec2 mouseAnchor_{0.f};
  bool mouseDrag_ = false;
};

}  // namespace game
