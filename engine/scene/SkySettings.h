#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {

class Light;
class World;

// What the sky looks like: a vertical gradient and an optional sun disc. Colours are sRGB.
struct SkyMaterial {
  Vec3 top{0.38f, 0.62f, 0.92f};
  Vec3 horizon{0.86f, 0.90f, 0.93f};
  Vec3 ground{0.62f, 0.55f, 0.46f};
  Vec3 sunColor{1.f, 0.96f, 0.86f};
  float sunSize = 2.5f;            // angular radius in degrees; 0: no disc
  float ambientIntensity = 0.65f;  // scales the ambient light derived from these colours

  static SkyMaterial Day();
  static SkyMaterial Night();
};

// The scene's sky and ambient light. Put one on an object of the scene; while enabled it is
// the world's SkySettings service, which the renderer reads. Changing `sky` changes the
// background at once; the ambient light follows only on RecomputeAmbient(), as after a sky swap.
class SkySettings : public ComponentT<SkySettings> {
 public:
  static constexpr const char* kTypeName = "SkySettings";
  SkyMaterial sky = SkyMaterial::Day();
  Ref<Light> sun;  // the sunlight; none: the first enabled directional light of the world

  // Hemisphere ambient light in linear units (from above, at the horizon, from below).
  Vec3 ambientSky{0.f}, ambientEquator{0.f}, ambientGround{0.f};
  void RecomputeAmbient();
  static void AmbientOf(const SkyMaterial& m, Vec3& sky, Vec3& equator, Vec3& ground);

  Light* sunLight() const;
  // The direction the sunlight travels (unit); straight-ish down without a sun.
  Vec3 sunDirection() const;

  static SkySettings* Of(const World& w);

  void Awake() override { RecomputeAmbient(); }
  void OnEnable() override;
  void OnDisable() override;
};

// sRGB to linear and back, per channel (also used by the renderer for uniform colours).
float SrgbToLinear(float c);
float LinearToSrgb(float c);
Vec3 SrgbToLinear(const Vec3& c);

}  // namespace eng
