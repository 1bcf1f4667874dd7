/*
 * Turns finger drags and fed values into one stick value. Both routes pass through Drag, which
 * counts the held time, and then Set, which limits the value to the unit circle and moves the
 * knob; Release ends either of them.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/World.h"

namespace eng::ui {

bool Joystick::canMove() const { return pressTime > 2.f * world().time.deltaTime; }

void Joystick::Set(Vec2 v) {
  const float len = glm::length(v);
  if (len > 1.f) v /= len;
  value_ = v;
  if (!knob) return;
  auto* rt = knob->GetComponent<RectTransform>();
  auto* self = gameObject()->GetComponent<RectTransform>();
  if (!rt || !self) return;
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;
  const Rect r = self->ScreenRect();
  const float radius = 0.5f * std::min(r.w, r.h) / scale;
  // Screen y grows downwards while the stick's up is positive, hence the minus. The radius was
  // divided by the canvas scale because ScreenRect is in pixels and anchoredPosition in canvas
  // units.
  rt->anchoredPosition = {v.x * radius * handleRange, -v.y * radius * handleRange};
}

void Joystick::Drag() {
  // Several pointer moves can arrive in one frame; the drag time counts each frame once.
  const std::uint64_t frame = world().time.frameCount;
  if (frame != lastDragFrame_) {
    lastDragFrame_ = frame;
    pressTime += world().time.deltaTime;
  }
  held_ = true;
}

void Joystick::Release() {
  held_ = false;
  pressTime = 0;
  if (isZeroWhenDrop) Set({0.f, 0.f});
}

void Joystick::OnPointerDown(const PointerEvent& e) { OnDrag(e); }

void Joystick::OnDrag(const PointerEvent& e) {
  auto* self = gameObject()->GetComponent<RectTransform>();
  if (!self) return;
  const Rect r = self->ScreenRect();
  const float radius = 0.5f * std::min(r.w, r.h);
  if (radius <= 0) return;
  const Vec2 d = (e.position - r.center()) / radius;
  Drag();
  Set({d.x, -d.y});
}

void Joystick::OnPointerUp(const PointerEvent&) { Release(); }

void Joystick::OnDisable() {
  if (held_) Release();
}

// A feed with `held` false acts only on a held stick, so repeating it every frame changes nothing
// more.
void Joystick::Feed(Vec2 v, bool held) {
  if (held) {
    Drag();
    Set(v);
  } else if (held_) {
    Release();
  }
}

}  // namespace eng::ui
