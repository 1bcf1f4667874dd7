#include "engine/scene/Enclosure.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scene/MeshRenderer.h"

namespace eng {

namespace {

bool BoxInFront(const Plane& p, const Vec3& c, const Vec3& e) {
  const Vec3 n(p);
  return glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) >= 0.f;
}

bool Overlaps(const Bounds& b, const Vec3& c, const Vec3& e) {
  return glm::all(glm::lessThanEqual(b.min, c + e)) && glm::all(glm::lessThanEqual(c - e, b.max));
}

bool Within(const Bounds& b, const Vec3& c, const Vec3& e) {
  return glm::all(glm::lessThanEqual(b.min, c - e)) && glm::all(glm::lessThanEqual(c + e, b.max));
}

// The plane through three points, facing `inside`.
Plane Through(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside) {
  Vec3 n = glm::cross(b - a, c - a);
  const float l = glm::length(n);
  if (l < 1e-12f) return Plane(0.f, 0.f, 0.f, 1.f);  // degenerate: keeps everything
  n /= l;
  Plane p(n, -glm::dot(n, a));
  if (glm::dot(n, inside) + p.w < 0.f) p = -p;
  return p;
}

}  // namespace

void RoomVisibility::Prepare(const World& world, const Vec3& camPos, const Mat4& viewProj) {
  // The view's planes, normals inward.
  const Vec4 r0(viewProj[0][0], viewProj[1][0], viewProj[2][0], viewProj[3][0]);
  const Vec4 r1(viewProj[0][1], viewProj[1][1], viewProj[2][1], viewProj[3][1]);
  const Vec4 r2(viewProj[0][2], viewProj[1][2], viewProj[2][2], viewProj[3][2]);
  const Vec4 r3(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
  const std::array<Plane, 6> view{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  rooms_.clear();
  portals_.clear();
  occluders_.clear();
  viewProj_ = viewProj;
  constexpr float kNear = 1e-3f;  // clip w: in front of the camera
  for (const Occluder* o : Occluder::Enabled()) {
    const GameObject* g = o->gameObject();
    if (g->world() != &world) continue;
    const auto* r = g->GetComponent<MeshRenderer>();
    if (!r || !r->enabled() || !r->listed() || !r->visible || !r->mesh || r->material.transparent)
      continue;
    const Mat4 m = viewProj * g->localToWorld();
    const Vec3 at[4] = {o->center - o->halfRight - o->halfUp, o->center + o->halfRight - o->halfUp,
                        o->center + o->halfRight + o->halfUp, o->center - o->halfRight + o->halfUp};
    Screen s;
    bool front = true;
    for (int k = 0; k < 4 && front; ++k) {
      const Vec4 c = m * Vec4(at[k], 1.f);
      front = c.w > kNear;
      s.corners[static_cast<std::size_t>(k)] = Vec2(c) / c.w;
      s.farthest = std::max(s.farthest, c.w);
    }
    if (!front) continue;
    float twice = 0.f;
    for (std::size_t k = 0; k < 4; ++k) {
      const Vec2 a = s.corners[k], b = s.corners[(k + 1) % 4];
      twice += a.x * b.y - b.x * a.y;
    }
    if (twice < 0.f) std::reverse(s.corners.begin(), s.corners.end());
    s.area = std::abs(twice) * 0.5f;
    // Only what covers some of the screen is worth the test.
    const Vec2 lo =
        glm::min(glm::min(s.corners[0], s.corners[1]), glm::min(s.corners[2], s.corners[3]));
    const Vec2 hi =
        glm::max(glm::max(s.corners[0], s.corners[1]), glm::max(s.corners[2], s.corners[3]));
    if (s.area < 1e-3f || hi.x < -1.f || lo.x > 1.f || hi.y < -1.f || lo.y > 1.f) continue;
    occluders_.push_back(s);
  }
  std::sort(occluders_.begin(), occluders_.end(),
            [](const Screen& a, const Screen& b) { return a.area > b.area; });
  if (occluders_.size() > kMaxOccluders) occluders_.resize(kMaxOccluders);
  for (const Enclosure* en : Enclosure::Enabled()) {
    const GameObject* g = en->gameObject();
    if (g->world() != &world || en->outer.empty() || en->inner.empty()) continue;
    const Mat4 m = g->localToWorld();
    Room r;
    r.outer = en->outer.Transformed(m);
    r.inner = en->inner.Transformed(m);
    // The inside test is made in the enclosure's own space, where its boxes are exact.
    const Vec3 local(glm::inverse(m) * Vec4(camPos, 1.f));
    if (en->inner.Contains(local, 0.f)) {
      r.cameraInside = true;
    } else if (!en->outer.Contains(local, 0.f)) {
      r.cameraInside = false;
    } else {
      continue;  // in a doorway or a wall: nothing is left out
    }
    r.first = portals_.size();
    for (const Enclosure::Opening& o : en->openings) {
      const Vec3 c(m * Vec4(o.center, 1.f)), ri(m * Vec4(o.halfRight, 0.f)),
          up(m * Vec4(o.halfUp, 0.f));
      const Vec3 corners[4] = {c - ri - up, c + ri - up, c + ri + up, c - ri + up};
      // An opening out of view shows nothing.
      const Vec3 ext = glm::abs(ri) + glm::abs(up);
      bool seen = true;
      for (const Plane& p : view) seen = seen && BoxInFront(p, c, ext);
      if (!seen) continue;
      // The view through it: four planes through the camera and its edges, and its own plane
      // (what is on the camera's side of the opening is not seen through it).
      const Vec3 ahead = c + (c - camPos);
      std::array<Plane, 5> planes;
      for (int k = 0; k < 4; ++k)
        planes[k] = Through(camPos, corners[k], corners[(k + 1) % 4], ahead);
      planes[4] = Through(corners[0], corners[1], corners[2], ahead);
      if (glm::dot(Vec3(planes[4]), camPos) + planes[4].w > 0.f) continue;  // seen edge-on
      portals_.push_back(planes);
    }
    r.count = portals_.size() - r.first;
    rooms_.push_back(r);
  }
}

bool RoomVisibility::BehindOccluder(const Vec3& c, const Vec3& e) const {
  // The box's corners on the screen and its nearest depth.
  Vec2 lo(1e30f), hi(-1e30f);
  float nearest = 1e30f;
  for (int k = 0; k < 8; ++k) {
    const Vec3 p = c + e * Vec3(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f);
    const Vec4 q = viewProj_ * Vec4(p, 1.f);
    if (q.w <= 1e-3f) return false;  // reaches behind the camera
    const Vec2 s = Vec2(q) / q.w;
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
    nearest = std::min(nearest, q.w);
  }
  const Vec2 rect[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (const Screen& o : occluders_) {
    if (nearest <= o.farthest) continue;
    bool inside = true;
    for (std::size_t k = 0; k < 4 && inside; ++k) {
      const Vec2 a = o.corners[k], edge = o.corners[(k + 1) % 4] - a;
      for (const Vec2& p : rect) {
        const Vec2 d = p - a;
        if (edge.x * d.y - edge.y * d.x < 0.f) {
          inside = false;
          break;
        }
      }
    }
    if (inside) return true;
  }
  return false;
}

bool RoomVisibility::Hidden(const Vec3& c, const Vec3& e) const {
  if (!occluders_.empty() && BehindOccluder(c, e)) return true;
  for (const Room& r : rooms_) {
    // Only what lies wholly on the other side of the walls can be hidden by them.
    const bool beyond = r.cameraInside ? !Overlaps(r.outer, c, e) : Within(r.inner, c, e);
    if (!beyond) continue;
    bool seen = false;
    for (std::size_t i = r.first; i < r.first + r.count && !seen; ++i) {
      seen = true;
      for (const Plane& p : portals_[i]) seen = seen && BoxInFront(p, c, e);
    }
    if (!seen) return true;
  }
  return false;
}

}  // namespace eng
