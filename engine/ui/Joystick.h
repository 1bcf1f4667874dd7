#pragma once
#include "engine/ui/Widgets.h"

namespace eng::ui {

// An on-screen stick: the finger's offset from the stick's centre, scaled to its radius, as a
// horizontal and a vertical value from -1 to 1 (up is positive). Its object's rect is the
// stick's area; `knob` (a child element) follows the finger.
class Joystick : public ComponentT<Joystick, Selectable> {
 public:
  static constexpr const char* kTypeName = "Joystick";
  Link<GameObject> knob;
  float handleRange = 1.f;  // how far the knob travels, in radii
  bool isZeroWhenDrop = true;
  // Seconds of dragging: grows by the frame time in every frame with a drag of the finger
  // (the first touch included), 0 once the finger lifts.
  float pressTime = 0;

  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  Vec2 value() const { return value_; }
  // Held long enough to count: more than two of the engine's current time steps.
  bool canMove() const;

  // Drives the stick without a finger (desktop keys, mouse, automation): `v` is the knob's
  // offset in radii; `held` false lifts the virtual finger.
  void Feed(Vec2 v, bool held);
  bool held() const { return held_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  void Set(Vec2 v);
  void Drag();
  void Release();
  Vec2 value_{0.f};
  bool held_ = false;
  std::uint64_t lastDragFrame_ = 0;
};

}  // namespace eng::ui
