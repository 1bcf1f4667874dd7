#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/scene/Listed.h"
#include "engine/scene/Ray.h"

namespace eng {

class World;

enum class CameraClear { Sky, SolidColor };

// A view of the scene from its object, looking along the object's forward (-Z). Screen points
// are pixels with the origin at the top-left, as touches report them.
class Camera : public ComponentT<Camera>, public Listed<Camera> {
 public:
  static constexpr const char* kTypeName = "Camera";
  float fieldOfView = 60.f;  // vertical, degrees
  // Screens narrower than this aspect (width / height; portrait ones) keep the horizontal field
  // a screen of this aspect has, and the vertical field grows. 0: the vertical field holds.
  float keepWidthBelowAspect = 0.f;
  float nearClip = 0.05f;
  float farClip = 200.f;
  std::uint32_t cullingMask = 0xFFFFFFFFu;    // bit i: layer i is drawn
  CameraClear clear = CameraClear::Sky;       // Sky falls back to clearColor without SkySettings
  Vec4 clearColor{0.45f, 0.62f, 0.85f, 1.f};  // sRGB
  bool isMain = true;                         // a candidate for Camera::main()

  // The enabled main camera of `world` (the current world when null), or null.
  static Camera* main(const World* world = nullptr);

  // The vertical field in degrees on a screen of that aspect.
  float VerticalFov(float aspect) const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  // How far the corners of the near plane lie from the camera's position, for a screen of that
  // aspect (width / height): a view kept at least this far from every surface never cuts into
  // one.
  float NearCornerDistance(float aspect) const;
  // The ray from the camera's position through pixel `px` of a screen of `screenSize` pixels.
  Ray ScreenPointToRay(Vec2 px, Vec2 screenSize) const;
  // x, y: pixels from the top-left; z: distance in front of the camera along its forward
  // (negative behind it, where x and y mean nothing).
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
  // `cullingMask`, less the layer named "IgnoreCamera" for a main camera.
  std::uint32_t effectiveCullingMask() const;
  bool DrawsLayer(int layer) const;

  void OnEnable() override { Join(); }
  void OnDisable() override { Leave(); }
};

}  // namespace eng
