#pragma once
// What the window reports, in a form the engine and the game can use without SDL.
#include <string>

#include "engine/core/Math.h"

namespace eng {

enum class InputEventType {
  PointerDown,
  PointerMove,
  PointerUp,
  SecondaryDown,  // the right mouse button (a desktop way to look around)
  SecondaryUp,
  KeyDown,
  KeyUp,
  Text,
  Quit,
  Resize
};

enum class Key {
  Unknown,
  Escape,
  Enter,
  Backspace,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  Q,
  E,
  R,
  F,
  F11,
  F12
};

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  int pointerId = 0;  // the mouse is 0; fingers are the device's finger id + 1
  Vec2 pos{};         // drawable pixels, origin top-left
  Key key = Key::Unknown;
  std::string text;           // UTF-8, for Text
  int width = 0, height = 0;  // drawable pixels, for Resize
  bool fromMouse = false;
  bool repeat = false;  // a key held down repeating
};

}  // namespace eng
