/*
 * Moves its own object, and the Camera on it if there is one, to the pose of the virtual camera
 * that Choose picks. LateUpdate compares that choice with live_, starts a blend or takes the pose
 * at once, then applies the result. The blend's start is a stored snapshot while its end is read
 * from live_ each frame, so a moving target is still met exactly.
 */
#include "engine/scene/CameraBrain.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scene/Camera.h"

namespace eng {

VirtualCamera* CameraBrain::Choose() const {
  const World* w = gameObject() ? gameObject()->world() : nullptr;
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : VirtualCamera::Enabled()) {
    if (v->gameObject()->world() != w) continue;
    // On equal priority the higher activation order wins, whatever the order of the list.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
      best = v;
  }
  return best;
}

float CameraBrain::BlendTimeFor(const VirtualCamera* v) const {
  if (curve == BlendCurve::Cut) return 0.f;
  // A negative blendInTime means defaultBlend, while 0 is a real value and switches at once.
  return std::max(v->blendInTime >= 0.f ? v->blendInTime : defaultBlend, 0.f);
}

bool CameraBrain::IsBlending() const {
  if (blending_) return true;
  const VirtualCamera* next = Choose();
  return next && live_ && next != live_.get() && BlendTimeFor(next) > 0.f;
}

float CameraBrain::blendProgress() const {
  return blending_ && duration_ > 0.f ? std::min(elapsed_ / duration_, 1.f) : 1.f;
}

void CameraBrain::Cut() {
  blending_ = false;
  if (VirtualCamera* v = live_.get()) Apply(v->position(), v->rotation(), v->fieldOfView);
}

void CameraBrain::Apply(const Vec3& pos, const Quat& rot, float fov) {
  GameObject* g = gameObject();
  g->SetPosition(pos);
  g->SetRotation(rot);
  if (Camera* cam = g->GetComponent<Camera>()) cam->fieldOfView = fov;
}

void CameraBrain::LateUpdate() {
  GameObject* g = gameObject();
  VirtualCamera* next = Choose();
  if (next != live_.get()) {
    // With no camera shown before there is no view worth blending from, which also holds after a
    // spell with none.
    const bool first = !live_ && !blending_;
    live_ = next;
    if (!next) {
      blending_ = false;  // nothing to show: stay where we are
      return;
    }
    const float t = BlendTimeFor(next);
    if (first || t <= 0.f) {
      blending_ = false;
    } else {
      // Blend from where the view is now, which also covers a switch in the middle of a blend.
      const Camera* cam = g->GetComponent<Camera>();
      fromPos_ = g->position();
      fromRot_ = g->rotation();
      fromFov_ = cam ? cam->fieldOfView : next->fieldOfView;
      elapsed_ = 0.f;
      duration_ = t;
      blending_ = true;
      return;  // this frame still shows the start of the blend
    }
  }
  VirtualCamera* v = live_.get();
  if (!v) return;
  if (blending_) {
    elapsed_ += ignoreTimeScale ? world().time.unscaledDeltaTime : world().time.deltaTime;
    // The finished blend falls through to the last line, which applies the target itself and not a
    // mix near it.
    if (elapsed_ >= duration_) {
      blending_ = false;
    } else {
      float s = elapsed_ / duration_;
      // Slow at both ends: a quarter of the way through, s goes from 0.25 to about 0.16, and 0.5
      // stays 0.5.
      if (curve == BlendCurve::EaseInOut) s = s * s * (3.f - 2.f * s);
      Apply(glm::mix(fromPos_, v->position(), s), glm::slerp(fromRot_, v->rotation(), s),
            glm::mix(fromFov_, v->fieldOfView, s));
      return;
    }
  }
  Apply(v->position(), v->rotation(), v->fieldOfView);
}

}  // namespace eng
