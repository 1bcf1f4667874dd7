/*
 * Converts colours between sRGB and linear light, derives hemisphere ambient light from a sky and
 * finds the sun. An enabled SkySettings registers itself as its world's service, which Of looks
 * up. The ambient values are stored, so they hold until RecomputeAmbient runs again.
 */
#include "engine/scene/SkySettings.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/scene/Light.h"

namespace eng {

float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float LinearToSrgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}
Vec3 SrgbToLinear(const Vec3& c) {
  return {SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)};
}

SkyMaterial SkyMaterial::Day() { return SkyMaterial{}; }

SkyMaterial SkyMaterial::Night() {
  SkyMaterial m;
  m.top = {0.03f, 0.05f, 0.14f};
  m.horizon = {0.13f, 0.15f, 0.30f};
  m.ground = {0.07f, 0.07f, 0.09f};
  m.sunColor = {0.85f, 0.88f, 1.f};  // a moon
  m.sunSize = 1.5f;
  m.ambientIntensity = 0.9f;
  return m;
}

void SkySettings::AmbientOf(const SkyMaterial& m, Vec3& skyOut, Vec3& equator, Vec3& ground) {
  // Mixing must happen on linear values; averaging sRGB numbers would give the wrong brightness.
  const Vec3 top = SrgbToLinear(m.top), hor = SrgbToLinear(m.horizon), gnd = SrgbToLinear(m.ground);
  const float k = m.ambientIntensity;
  // Light from above mixes the zenith with the bright horizon band; from below it is the
  // ground lit by that sky, a little dimmer and warmer.
  skyOut = (top * 0.5f + hor * 0.5f) * k;
  equator = hor * k;
  ground = (gnd * 0.8f + hor * 0.2f) * k;
}

void SkySettings::RecomputeAmbient() { AmbientOf(sky, ambientSky, ambientEquator, ambientGround); }

Light* SkySettings::sunLight() const {
  // A chosen sun that is switched off is passed over, and the search below may then find another
  // light.
  if (Light* l = sun.get(); l && l->isActiveAndEnabled()) return l;
  const World* w = gameObject() ? gameObject()->world() : nullptr;
  for (Light* l : Light::Enabled())
    if (l->type == LightType::Directional && l->gameObject()->world() == w) return l;
  return nullptr;
}

Vec3 SkySettings::sunDirection() const {
  if (const Light* l = sunLight()) return glm::normalize(l->direction());
  return glm::normalize(Vec3(-0.3f, -1.f, -0.4f));
}

SkySettings* SkySettings::Of(const World& w) { return w.service<SkySettings>(); }

void SkySettings::OnEnable() { world().SetService<SkySettings>(this); }

void SkySettings::OnDisable() {
  // Another SkySettings may have taken over the service since, and its registration must survive
  // this one going away.
  if (world().service<SkySettings>() == this) world().SetService<SkySettings>(nullptr);
}

}  // namespace eng
