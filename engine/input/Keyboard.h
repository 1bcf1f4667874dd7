#pragma once
#include <array>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"

namespace eng {

// Which keys are held and where the mouse is: the desktop's way to drive the on-screen
// controls. Fed by the window (or by tests); read by whoever maps keys onto the game's input.
class Keyboard {
 public:
  explicit Keyboard(World& w) : world_(w) { world_.SetService<Keyboard>(this); }
  ~Keyboard() {
    if (world_.service<Keyboard>() == this) world_.SetService<Keyboard>(nullptr);
  }
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  static Keyboard* Of(const World& w) { return w.service<Keyboard>(); }

  bool Held(Key k) const { return held_[static_cast<std::size_t>(k)]; }
  void Set(Key k, bool down) { held_[static_cast<std::size_t>(k)] = down; }
  void ReleaseAll() {
    held_.fill(false);
    secondaryHeld = false;
  }

  bool secondaryHeld = false;  // the right mouse button
  Vec2 mouse{0.f};             // pixels, origin top-left

 private:
  World& world_;
  std::array<bool, static_cast<std::size_t>(Key::F12) + 1> held_{};
};

}  // namespace eng
