/*
 * Polls the keyboard and mouse each frame and feeds the result to two on-screen sticks as knob
 * positions. Walking and looking are handled apart, and in the look half a right-button drag
 * outranks the look keys. Flags remember whether a stick was last fed as pressed, so that a
 * release is sent once when the input stops, not on each idle frame.
 */
#include "game/input/DesktopSticks.h"

#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Joystick.h"

namespace game {

using eng::Key;

void DesktopSticks::Update() {
  const eng::Keyboard* kb = eng::Keyboard::Of(world());
  if (!kb) return;
  auto axis = [kb](Key plus, Key plus2, Key minus, Key minus2) {
    return (kb->Held(plus) || kb->Held(plus2) ? 1.f : 0.f) -
           (kb->Held(minus) || kb->Held(minus2) ? 1.f : 0.f);
  };

  // Hidden sticks (paused, at the checkout) take no keys either.
  if (move && move->gameObject()->activeInHierarchy()) {
    eng::Vec2 v{axis(Key::D, Key::Right, Key::A, Key::Left),
                axis(Key::W, Key::Up, Key::S, Key::Down)};
    const bool held = v != eng::Vec2(0.f);
    if (held) {
      // W with D gives (1, 1), length 1.41, which is scaled back to (0.71, 0.71) so that diagonals
      // are no faster.
      move->Feed(glm::length(v) > 1.f ? glm::normalize(v) : v, true);
      moving_ = true;
    } else if (moving_) {
      move->Feed({0.f, 0.f}, false);
      moving_ = false;
    }
  }

  if (!turn || !turn->gameObject()->activeInHierarchy()) return;
  const eng::Vec2 dir{axis(Key::E, Key::E, Key::Q, Key::Q), axis(Key::R, Key::R, Key::F, Key::F)};
  if (kb->secondaryHeld) {
    if (!mouseDrag_) {
      mouseDrag_ = true;
      mouseAnchor_ = kb->mouse;
    }
    eng::Vec2 v = (kb->mouse - mouseAnchor_) / mouseRadius;
    v.y = -v.y;  // screen y grows downwards; the stick's up is positive
    if (glm::length(v) >= 1.f) {
      // The thumb reached the rim: lift and put it down again where the mouse is now.
      turn->Feed({0.f, 0.f}, false);
      mouseAnchor_ = kb->mouse;
      turning_ = false;
      return;
    }
    turn->Feed(v, true);
    turning_ = true;
    return;
  }
  mouseDrag_ = false;
  if (dir != eng::Vec2(0.f)) {
    // The knob returns to the centre only on a frame after the rim release, so the stick gets a
    // release before the new press.
    if (restart_) {
      restart_ = false;
      sweep_ = {0.f, 0.f};
    }
    // At 0.8 ranges per second a sweep reaches the rim in 1.25 seconds, whatever the time scale.
    sweep_ += dir * sweepPerSecond * world().time.unscaledDeltaTime;
    if (std::abs(sweep_.x) >= 1.f || std::abs(sweep_.y) >= 1.f) {
      turn->Feed({0.f, 0.f}, false);
      restart_ = true;
      turning_ = false;
      return;
    }
    turn->Feed(sweep_, true);
    turning_ = true;
  } else if (turning_) {
    turn->Feed({0.f, 0.f}, false);
    turning_ = false;
    sweep_ = {0.f, 0.f};
  }
}

}  // namespace game
