/*
 * Turns the object's pose and the field of view into matrices, pick rays and screen points, and
 * decides which layers are drawn. The projection, the near-corner distance and both screen
 * conversions take their angle from VerticalFov, so they agree on narrow screens too; a change to
 * the field belongs there.
 */
#include "engine/scene/Camera.h"

#include <cmath>

#include "engine/core/World.h"

namespace eng {

Camera* Camera::main(const World* world) {
  if (!world) world = World::current();
  for (Camera* c : Enabled())
    if (c->isMain && c->gameObject()->world() == world) return c;  // a scene has one
  return nullptr;
}

Mat4 Camera::viewMatrix() const {
  const GameObject* g = gameObject();
  // Built from position and rotation alone, so the object's scale does not stretch the view.
  const Mat4 world = glm::translate(Mat4(1.f), g->position()) * glm::mat4_cast(g->rotation());
  return glm::inverse(world);
}

float Camera::VerticalFov(float aspect) const {
  if (aspect <= 0.f || aspect >= keepWidthBelowAspect) return fieldOfView;
  // Half the width at distance 1 is held fixed. With a field of 60 and a limit of 1, it is 0.577;
  // at aspect 0.5 the half height becomes 1.155, a vertical field of about 98 degrees.
  const float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * keepWidthBelowAspect;
  return glm::degrees(2.f * std::atan(halfWidth / aspect));
}

Mat4 Camera::projectionMatrix(float aspect) const {
  aspect = aspect > 0.f ? aspect : 1.f;
  return glm::perspective(glm::radians(VerticalFov(aspect)), aspect, nearClip, farClip);
}

float Camera::NearCornerDistance(float aspect) const {
  const float halfH = nearClip * std::tan(glm::radians(VerticalFov(aspect)) * 0.5f);
  const float halfW = halfH * (aspect > 0.f ? aspect : 1.f);
  return std::sqrt(nearClip * nearClip + halfH * halfH + halfW * halfW);
}

Ray Camera::ScreenPointToRay(Vec2 px, Vec2 screenSize) const {
  const GameObject* g = gameObject();
  const Vec2 size = glm::max(screenSize, Vec2(1.f));
  const float aspect = size.x / size.y;
  const float tanHalf = std::tan(glm::radians(VerticalFov(aspect)) * 0.5f);
  // Normalised device coordinates, +y up.
  const float nx = px.x / size.x * 2.f - 1.f;
  const float ny = 1.f - px.y / size.y * 2.f;
  // At depth 1 the view is tanHalf high and tanHalf * aspect wide to each side of the centre.
  const Vec3 local{nx * tanHalf * aspect, ny * tanHalf, -1.f};
  return Ray{g->position(), glm::normalize(g->rotation() * local)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p, Vec2 screenSize) const {
  const GameObject* g = gameObject();
  const Vec2 size = glm::max(screenSize, Vec2(1.f));
  const Vec3 local = glm::inverse(g->rotation()) * (p - g->position());
  const float depth = -local.z;
  // A point in the camera's own plane has no projection; the screen centre with depth 0 stands in
  // and avoids dividing by zero.
  if (std::abs(depth) < 1e-12f) return {size * 0.5f, 0.f};
  const float aspect = size.x / size.y;
  const float tanHalf = std::tan(glm::radians(VerticalFov(aspect)) * 0.5f);
  const float nx = local.x / (depth * tanHalf * aspect);
  const float ny = local.y / (depth * tanHalf);
  return {(nx + 1.f) * 0.5f * size.x, (1.f - ny) * 0.5f * size.y, depth};
}

std::uint32_t Camera::effectiveCullingMask() const {
  std::uint32_t mask = cullingMask;
  if (isMain && gameObject() && gameObject()->world()) {
    const int ignore = gameObject()->world()->NameToLayer("IgnoreCamera");
    if (ignore >= 0) mask &= ~(1u << ignore);
  }
  return mask;
}

bool Camera::DrawsLayer(int layer) const {
  // The range is tested first because shifting a 32-bit mask by a negative count or by 32 or more
  // is undefined.
  return layer >= 0 && layer < 32 && ((effectiveCullingMask() >> layer) & 1u) != 0;
}

}  // namespace eng
