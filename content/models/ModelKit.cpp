#include "content/models/ModelKit.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/MeshKit.h"

namespace content::models::kit {

namespace {

using eng::Vec3;
using eng::Vec4;

Vec3 Centroid(const Ring& r) {
  Vec3 c(0.f);
  for (const Vec3& p : r) c += p;
  return r.empty() ? c : c / static_cast<float>(r.size());
}

Vec3 Newell(const std::vector<Vec3>& p) { return eng::MeshKit::PolygonNormal(p); }

void Triangle(eng::Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color) {
  const Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-12f) return;  // collapsed, at a pinched tip
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (const Vec3& q : {a, b, c}) {
    m.positions.push_back(q);
    m.normals.push_back(n / len);
    if (!m.uvs.empty()) m.uvs.push_back({q.x + q.z, -q.y});
    m.colors.push_back(color);
  }
  for (std::uint32_t i = 0; i < 3; ++i) m.indices.push_back(base + i);
}

// One polygon (a triangle, a quad or a convex fan) turned to face `outward`. A quad that is
// not flat becomes two triangles with their own normals, so the shading shows the fold.
void Face(eng::Mesh& m, std::vector<Vec3> p, const Vec3& outward, const Vec4& color) {
  Vec3 n = Newell(p);
  const float len = glm::length(n);
  if (len < 1e-12f) return;
  n /= len;
  if (glm::dot(n, outward) < 0.f) {
    std::reverse(p.begin(), p.end());
    n = -n;
  }
  bool flat = true;
  for (std::size_t i = 1; i + 1 < p.size() && flat; ++i) {
    const Vec3 t = glm::cross(p[i] - p[0], p[i + 1] - p[0]);
    const float tl = glm::length(t);
    if (tl > 1e-12f && glm::dot(t / tl, n) < 0.9995f) flat = false;
  }
  if (!flat) {
    for (std::size_t i = 1; i + 1 < p.size(); ++i) Triangle(m, p[0], p[i], p[i + 1], color);
    return;
  }
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (const Vec3& q : p) {
    m.positions.push_back(q);
    m.normals.push_back(n);
    if (!m.uvs.empty()) m.uvs.push_back({q.x + q.z, -q.y});
    m.colors.push_back(color);
  }
  for (std::uint32_t i = 1; i + 1 < p.size(); ++i) {
    m.indices.push_back(base);
    m.indices.push_back(base + i);
    m.indices.push_back(base + i + 1);
  }
}

void EnsureColors(eng::Mesh& m) {
  if (m.colors.size() != m.positions.size()) m.colors.resize(m.positions.size(), Vec4(1.f));
}

}  // namespace

void Loft(eng::Mesh& out, const std::vector<Ring>& rings, const FaceColor& color, bool capStart,
          bool capEnd, const Vec4& startCap, const Vec4& endCap) {
  if (rings.size() < 2) return;
  EnsureColors(out);
  const std::size_t n = rings.front().size();
  // A ring running counter-clockwise about the loft's direction gives outward quads in the
  // order (j, j+1) on this ring, then (j+1, j) on the next; the first ring decides for all, so
  // folds and notches keep their true facing.
  const bool ccw = glm::dot(Newell(rings[0]), Centroid(rings[1]) - Centroid(rings[0])) > 0.f;
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    if (rings[i].size() != n || rings[i + 1].size() != n) return;
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t k = (j + 1) % n;
      std::vector<Vec3> q{rings[i][j], rings[i][k], rings[i + 1][k], rings[i + 1][j]};
      if (!ccw) std::reverse(q.begin(), q.end());
      // Drop a repeated point so a ring shrunk to a tip gives a triangle.
      for (std::size_t a = 0; a < q.size() && q.size() > 3;) {
        if (glm::length(q[a] - q[(a + 1) % q.size()]) < 1e-7f)
          q.erase(q.begin() + static_cast<long>(a));
        else
          ++a;
      }
      const Vec3 nrm = Newell(q);
      Face(out, std::move(q), nrm, color(static_cast<int>(i), static_cast<int>(j)));
    }
  }
  auto cap = [&](const Ring& r, const Ring& next, const Vec4& col) {
    const Vec3 away = Centroid(r) - Centroid(next);
    const Vec3 c = Centroid(r);
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t k = (j + 1) % n;
      if (glm::length(r[j] - r[k]) < 1e-7f) continue;
      Face(out, {c, r[j], r[k]}, away, col);
    }
  };
  if (capStart) cap(rings.front(), rings[1], startCap);
  if (capEnd) cap(rings.back(), rings[rings.size() - 2], endCap);
  out.RecalculateBounds();
}

Ring Ellipse(const Vec3& c, const Vec3& a, const Vec3& b, int n, float phase) {
  Ring r;
  for (int i = 0; i < n; ++i) {
    const float t = phase + 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    r.push_back(c + a * std::cos(t) + b * std::sin(t));
  }
  return r;
}

void Tube(eng::Mesh& out, const std::vector<Vec3>& path, const std::vector<eng::Vec2>& radius,
          const Vec3& side, int sides, const FaceColor& color, bool closed, bool caps) {
  const std::size_t n = path.size();
  if (n < 2 || radius.empty()) return;
  std::vector<Ring> rings;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 prev = i > 0 ? path[i - 1] : (closed ? path[n - 1] : path[i]);
    const Vec3 next = i + 1 < n ? path[i + 1] : (closed ? path[0] : path[i]);
    Vec3 t = next - prev;
    if (glm::length(t) < 1e-9f) t = Vec3(0.f, 0.f, 1.f);
    t = glm::normalize(t);
    // `side` projected across the path keeps the section's wide axis where it was asked.
    Vec3 a = side - t * glm::dot(side, t);
    if (glm::length(a) < 1e-6f) a = glm::cross(t, Vec3(0.f, 1.f, 0.f));
    if (glm::length(a) < 1e-6f) a = glm::cross(t, Vec3(1.f, 0.f, 0.f));
    a = glm::normalize(a);
    const Vec3 b = glm::normalize(glm::cross(t, a));
    const eng::Vec2 r = radius[std::min(i, radius.size() - 1)];
    rings.push_back(
        Ellipse(path[i], a * r.x, b * r.y, sides, 3.1415927f / static_cast<float>(sides)));
  }
  if (closed) rings.push_back(rings.front());
  Loft(out, rings, color, caps && !closed, caps && !closed, color(0, 0),
       color(static_cast<int>(rings.size()) - 2, 0));
}

void Add(eng::Mesh& out, const eng::Mesh& part, const eng::Mat4& m, const Vec4& c) {
  eng::Mesh p = part;
  p.SetColor(c);
  out.Append(p, m);
}

}  // namespace content::models::kit
