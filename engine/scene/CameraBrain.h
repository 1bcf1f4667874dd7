#pragma once
#include "engine/core/GameObject.h"
#include "engine/scene/VirtualCamera.h"

namespace eng {

enum class BlendCurve { EaseInOut, Linear, Cut };

// On the main camera's object: every frame (LateUpdate) the object takes the pose of the
// shown virtual camera. When another one takes over, position, rotation and field of view
// blend to it over its blendInTime (or defaultBlend); the target is followed live while
// blending, and the blend ends exactly on it. The first camera is taken at once. Game time is
// used, so a paused game holds a blend where it is, unless ignoreTimeScale.
class CameraBrain : public ComponentT<CameraBrain> {
 public:
  static constexpr const char* kTypeName = "CameraBrain";
  float defaultBlend = 2.f;  // seconds
  BlendCurve curve = BlendCurve::EaseInOut;
  bool ignoreTimeScale = false;

  // True while a blend runs, and also as soon as a switch that will blend is waiting for the
  // next update (so "wait until not blending" right after a switch waits for the blend).
  bool IsBlending() const;
  // The virtual camera shown (the blend's target while blending), or null.
  VirtualCamera* activeVirtualCamera() const { return live_.get(); }
  // 0 to 1 through the running blend; 1 when not blending.
  float blendProgress() const;

  // The switched-on virtual camera that should be shown now.
  VirtualCamera* Choose() const;
  // Ends a running blend on its target at once.
  void Cut();

  void LateUpdate() override;

 private:
  float BlendTimeFor(const VirtualCamera* v) const;
  void Apply(const Vec3& pos, const Quat& rot, float fov);

  Ref<VirtualCamera> live_;
  bool blending_ = false;
  float elapsed_ = 0.f, duration_ = 0.f;
  Vec3 fromPos_{0.f};
  Quat fromRot_ = Identity();
  float fromFov_ = 60.f;
};

}  // namespace eng
