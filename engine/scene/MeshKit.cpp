/*
 * Generates triangle geometry for simple solids, sheets and outlines, and joins or thins finished
 * meshes. The shape functions gather polygons in a Builder, whose Poly settles the winding, sets
 * one flat normal and cuts triangles; Done then computes the bounds and hands the mesh over. Box
 * is a BevelBox without a bevel, while cylinders, cones, spheres and capsules only describe a
 * profile that Lathe turns. Merge and Clustered work on finished meshes without a Builder.
 */
#include "engine/scene/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace eng::MeshKit {

namespace {

constexpr float kPi = 3.14159265358979f;

// Callers name the outward side instead of tracking winding, so a polygon's corners only have to
// run round its outline, in either direction.
struct Builder {
  Mesh m;

  // A flat convex polygon; its winding is turned so that its normal agrees with `outward`.
  void Poly(std::vector<Vec3> p, std::vector<Vec2> uv, const Vec3& outward) {
    if (p.size() < 3) return;
    Vec3 n = PolygonNormal(p);
    const float len = glm::length(n);
    // A polygon without area has no normal to divide by. Callers lean on this: a box side of zero
    // width or a repeated profile point simply adds nothing.
    if (len < 1e-12f) return;  // degenerate
    n /= len;
    if (glm::dot(n, outward) < 0.f) {
      // Points and texture coordinates must turn round together, or a corner would get another
      // corner's coordinate.
      std::reverse(p.begin(), p.end());
      std::reverse(uv.begin(), uv.end());
      n = -n;
    }
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
      m.positions.push_back(p[i]);
      m.normals.push_back(n);
      m.uvs.push_back(i < uv.size() ? uv[i] : Vec2(0.f));
    }
    // A fan from the first corner, which is why the polygon must be convex. Four corners give (0,
    // 1, 2) and (0, 2, 3), counted from `base`.
    for (std::uint32_t i = 1; i + 1 < p.size(); ++i) {
      m.indices.push_back(base);
      m.indices.push_back(base + i);
      m.indices.push_back(base + i + 1);
    }
  }
  // Moves the mesh out, so the builder is spent afterwards.
  Mesh Done() {
    m.RecalculateBounds();
    return std::move(m);
  }
};

// World-unit coordinates on a face, seen from outside, picked by the face's main axis.
Vec2 ProjectUv(const Vec3& p, const Vec3& n) {
  // The signs let u run to the right for someone facing the surface: on +Z that is x, on -Z it is
  // -x. Ties go to X first, then Z.
  const Vec3 a = glm::abs(n);
  if (a.x >= a.y && a.x >= a.z) return n.x > 0 ? Vec2(-p.z, -p.y) : Vec2(p.z, -p.y);
  if (a.z >= a.y) return n.z > 0 ? Vec2(p.x, -p.y) : Vec2(-p.x, -p.y);
  return n.y > 0 ? Vec2(p.x, p.z) : Vec2(p.x, -p.z);
}

// Projects by `outward`, not by the polygon's own normal, so a slanted bevel still takes its
// texture along one main axis. `offset` shifts coordinates from -h..h to 0..2h.
void ProjectedPoly(Builder& b, std::vector<Vec3> p, const Vec3& outward, const Vec2& offset) {
  std::vector<Vec2> uv;
  uv.reserve(p.size());
  for (const Vec3& q : p) uv.push_back(ProjectUv(q, outward) + offset);
  b.Poly(std::move(p), std::move(uv), outward);
}

}  // namespace

// Newell's normal: robust for any planar polygon, unnormalised.
Vec3 PolygonNormal(std::span<const Vec3> p) {
  Vec3 n(0.f);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec3& a = p[i];
    const Vec3& b = p[(i + 1) % p.size()];
    // The unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) gets 2 in z from its third edge and 0
    // from the others: twice its area, pointing to the side from which it runs counter-clockwise.
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  // The rightmost matrix acts first: with scale 2, no rotation and position x = 3, a point at x =
  // 1 goes to 2 and then to 5.
  return glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation) *
         glm::scale(Mat4(1.f), scale);
}

Mesh Box(const Vec3& size) { return BevelBox(size, 0.f); }

Mesh BevelBox(const Vec3& size, float bevel) {
  const Vec3 h = glm::abs(size) * 0.5f;
  // Staying below the smallest half side leaves the faces some width. Size (2, 1, 4) has halves 1,
  // 0.5 and 2, so the bevel stops at 0.49; a negative one becomes 0.
  const float bv = std::clamp(bevel, 0.f, std::min({h.x, h.y, h.z}) * 0.98f);
  const Vec2 off(std::max({h.x, h.y, h.z}));  // keeps the coordinates positive
  Builder b;
  // The point of the face across `axis` in the octant `s`.
  auto pt = [&](int axis, const Vec3& s) {
    // Pulls the corner in by the bevel, then back out along `axis`. With halves of 1 and bevel
    // 0.25, octant (1, 1, 1) gives (1, 0.75, 0.75) for axis 0. Faces, chamfers and corner
    // triangles share these points, so they meet without gaps.
    Vec3 p = s * (h - bv);
    p[axis] = s[axis] * h[axis];
    return p;
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float sa : {-1.f, 1.f}) {
      Vec3 out(0.f);
      out[axis] = sa;
      std::vector<Vec3> face;
      for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
        Vec3 s(0.f);
        s[axis] = sa;
        s[u] = su;
        s[v] = sv;
        face.push_back(pt(axis, s));
      }
      ProjectedPoly(b, face, out, off);
    }
  }
  // Without a bevel the chamfers and corner triangles have no area, and the six faces already
  // close the box.
  if (bv <= 0.f) return b.Done();
  // The chamfer along the edge where the faces across a and c meet, running along axis e.
  for (int e = 0; e < 3; ++e) {
    const int a = (e + 1) % 3, c = (e + 2) % 3;
    for (float sa : {-1.f, 1.f})
      for (float sc : {-1.f, 1.f}) {
        Vec3 lo(0.f), hi(0.f);
        lo[a] = hi[a] = sa;
        lo[c] = hi[c] = sc;
        lo[e] = -1.f;
        hi[e] = 1.f;
        Vec3 out(0.f);
        out[a] = sa;
        out[c] = sc;
        // Two points on the face across a, then two on the face across c in the opposite order, so
        // that the outline does not cross itself.
        ProjectedPoly(b, {pt(a, lo), pt(a, hi), pt(c, hi), pt(c, lo)}, glm::normalize(out), off);
      }
  }
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the side on x, y and z: i = 5 is the corner (1, -1, 1).
    const Vec3 s{(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f};
    ProjectedPoly(b, {pt(0, s), pt(1, s), pt(2, s)}, glm::normalize(s), off);
  }
  return b.Done();
}

Mesh Lathe(std::span<const Vec2> profile, int segments, bool capBottom, bool capTop) {
  Builder b;
  segments = std::max(segments, 3);
  if (profile.size() < 2) return b.Done();
  auto at = [&](const Vec2& rp, int k) {
    // The modulo brings the closing seam back to exactly the first angle, so rounding cannot leave
    // a hairline gap.
    const float t = 2.f * kPi * static_cast<float>(k % segments) / static_cast<float>(segments);
    return Vec3(rp.x * std::cos(t), rp.y, -rp.x * std::sin(t));
  };
  float total = 0.f;
  for (std::size_t j = 0; j + 1 < profile.size(); ++j)
    total += glm::length(profile[j + 1] - profile[j]);
  float vAlong =
      total;  // v falls as the profile runs, so an upright surface shows pictures upright
  for (std::size_t j = 0; j + 1 < profile.size(); ++j) {
    const Vec2 p0 = profile[j], p1 = profile[j + 1];
    const float segLen = glm::length(p1 - p0);
    // The outside lies to the right of the profile's direction in the (radius, height) plane.
    const Vec2 dir = p1 - p0;
    // A piece running straight up has dir (0, 1) and side (1, 0), away from the axis; one running
    // down faces inwards.
    const Vec2 side(dir.y, -dir.x);
    for (int k = 0; k < segments; ++k) {
      const float mid = 2.f * kPi * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments);
      const Vec3 out(side.x * std::cos(mid), side.y, -side.x * std::sin(mid));
      const float u0 = 2.f * kPi * static_cast<float>(k) / static_cast<float>(segments);
      // Unlike the positions, this angle is not wrapped: on the last segment it is the full turn,
      // or the texture would run backwards there.
      const float u1 = 2.f * kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
      std::vector<Vec3> q;
      std::vector<Vec2> uv;
      auto add = [&](const Vec2& rp, int kk, float u, float v) {
        q.push_back(at(rp, kk));
        // Angle times radius is the distance round the circle, so u keeps to world units whatever
        // the radius.
        uv.push_back({u * std::max(rp.x, 1e-3f), v});
      };
      add(p0, k, u0, vAlong);
      // An end on the axis is one point, not two, so the piece becomes a triangle. With both ends
      // there, Poly gets two points and adds nothing.
      if (p0.x > 1e-7f) add(p0, k + 1, u1, vAlong);
      add(p1, k + 1, u1, vAlong - segLen);
      if (p1.x > 1e-7f) add(p1, k, u0, vAlong - segLen);
      b.Poly(std::move(q), std::move(uv), out);
    }
    vAlong -= segLen;
  }
  auto cap = [&](const Vec2& rp, float upSign) {
    if (rp.x <= 1e-7f) return;
    std::vector<Vec3> q;
    q.reserve(static_cast<std::size_t>(segments));
    for (int k = 0; k < segments; ++k) q.push_back(at(rp, k));
    ProjectedPoly(b, std::move(q), Vec3(0.f, upSign, 0.f), Vec2(rp.x));
  };
  // The end that lies lower gets the downward cap.
  const bool rising = profile.back().y >= profile.front().y;
  if (capBottom) cap(rising ? profile.front() : profile.back(), -1.f);
  if (capTop) cap(rising ? profile.back() : profile.front(), 1.f);
  return b.Done();
}

Mesh Cone(float bottomRadius, float topRadius, float height, int segments, bool caps) {
  const Vec2 prof[] = {{std::max(bottomRadius, 0.f), -height * 0.5f},
                       {std::max(topRadius, 0.f), height * 0.5f}};
  return Lathe(prof, segments, caps, caps);
}

Mesh Cylinder(float radius, float height, int segments, bool caps) {
  return Cone(radius, radius, height, segments, caps);
}

Mesh Sphere(float radius, int segments, int rings) {
  rings = std::max(rings, 2);
  std::vector<Vec2> prof;
  for (int i = 0; i <= rings; ++i) {
    const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(rings);
    // The poles are set to exactly 0 because the rounded cosine need not be, and Lathe tests the
    // radius to make triangles there.
    prof.push_back({i == 0 || i == rings ? 0.f : radius * std::cos(a), radius * std::sin(a)});
  }
  return Lathe(prof, segments, false, false);
}

Mesh Capsule(float radius, float height, int segments, int ringsPerCap) {
  ringsPerCap = std::max(ringsPerCap, 1);
  // Half of the straight part: radius 0.5 and height 2 give 0.5, so the ends reach -1 and 1. A
  // height below twice the radius leaves 0, and the shape is a sphere.
  const float half = std::max(height * 0.5f - radius, 0.f);
  std::vector<Vec2> prof;
  for (int i = 0; i <= ringsPerCap; ++i) {
    const float a =
        -kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(ringsPerCap);
    prof.push_back({i == 0 ? 0.f : radius * std::cos(a), -half + radius * std::sin(a)});
  }
  for (int i = 0; i <= ringsPerCap; ++i) {
    const float a = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(ringsPerCap);
    if (i == 0 && half <= 0.f) continue;  // the two caps touch
    prof.push_back({i == ringsPerCap ? 0.f : radius * std::cos(a), half + radius * std::sin(a)});
  }
  return Lathe(prof, segments, false, false);
}

Mesh Plane(const Vec2& size) {
  const Vec2 h = size * 0.5f;
  Builder b;
  ProjectedPoly(b, {{-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}}, kUp, h);
  return b.Done();
}

Mesh Quad(const Vec2& size) {
  const Vec2 h = size * 0.5f;
  Builder b;
  // Seen from the front (from -Z) the viewer's right is -X.
  b.Poly({{h.x, -h.y, 0}, {-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, kForward);
  return b.Done();
}

// Cuts off one corner at a time until three are left, so a simple polygon of n points normally
// gives n - 2 triangles, wound counter-clockwise in its own plane.
std::vector<std::uint32_t> Triangulate(std::span<const Vec2> poly) {
  std::vector<std::uint32_t> out;
  const std::size_t n = poly.size();
  if (n < 3) return out;
  float area = 0.f;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = poly[i], c = poly[(i + 1) % n];
    area += a.x * c.y - c.x * a.y;
  }
  // The corners still to be cut, put in counter-clockwise order so that one sign test serves both
  // windings. The entries stay indices into the caller's list.
  std::vector<std::uint32_t> idx(n);
  for (std::size_t i = 0; i < n; ++i)
    idx[i] = static_cast<std::uint32_t>(area >= 0.f ? i : n - 1 - i);
  auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  auto inside = [&](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0.f && cross(b, c, p) >= 0.f && cross(c, a, p) >= 0.f;
  };
  std::size_t guard = 0;
  while (idx.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    for (std::size_t i = 0; i < idx.size(); ++i) {
      const std::size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
      const Vec2 a = poly[idx[ip]], bq = poly[idx[i]], c = poly[idx[in]];
      if (cross(a, bq, c) <= 1e-12f) continue;  // reflex or flat corner
      bool ear = true;
      for (std::size_t j = 0; j < idx.size() && ear; ++j) {
        if (j == ip || j == i || j == in) continue;
        const Vec2 p = poly[idx[j]];
        // Points on the triangle's border block the ear too, but one that equals an ear corner
        // does not, so an outline touching itself at a point can still be cut.
        if (p != a && p != bq && p != c && inside(p, a, bq, c)) ear = false;
      }
      if (!ear) continue;
      out.insert(out.end(), {idx[ip], idx[i], idx[in]});
      // Erasing shifts the later entries, so the scan stops here and starts again at the first
      // corner.
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple; leave what could be cut
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

Mesh Extrude(std::span<const Vec2> polygon, float depth, Axis axis, bool caps) {
  Builder b;
  const std::size_t n = polygon.size();
  if (n < 3) return b.Done();
  const float hd = depth * 0.5f;
  auto to3 = [&](Vec2 p, float w) {
    switch (axis) {
      case Axis::X:
        return Vec3(w, p.x, p.y);
      case Axis::Y:
        return Vec3(p.x, w, p.y);
      default:
        return Vec3(p.x, p.y, w);
    }
  };
  const Vec3 ax = axis == Axis::X ? kRight : axis == Axis::Y ? kUp : Vec3(0, 0, 1);
  // The direction from which the polygon's points run counter-clockwise.
  float area = 0.f;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = polygon[i], c = polygon[(i + 1) % n];
    area += a.x * c.y - c.x * a.y;
  }
  // Axes X and Z give +X and +Z, but Y gives -Y, because its points lie along x and z. That is why
  // `ax` cannot stand in for this.
  const Vec3 basisN = glm::cross(to3({1, 0}, 0), to3({0, 1}, 0));
  const Vec3 ccwFrom = area >= 0.f ? basisN : -basisN;
  Vec2 off(0.f);
  for (const Vec2& p : polygon) off = glm::max(off, glm::abs(p));
  const Vec2 woff(std::max({off.x, off.y, hd}));
  float along = 0.f;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = polygon[i], q = polygon[(i + 1) % n];
    const float len = glm::length(q - p);
    if (len < 1e-9f) continue;
    const Vec3 e = to3(q, 0) - to3(p, 0);
    // The cross product leads out of the outline: for a counter-clockwise one in XY, a bottom edge
    // along +X gives (1,0,0) x (0,0,1) = (0,-1,0). It needs no centre point, so concave outlines
    // work too.
    const Vec3 out = glm::normalize(glm::cross(e, ccwFrom));
    // Walls wrap their texture around the outline, so the grain runs on.
    b.Poly({to3(p, -hd), to3(q, -hd), to3(q, hd), to3(p, hd)},
           {{along, hd + woff.x},
            {along + len, hd + woff.x},
            {along + len, -hd + woff.x},
            {along, -hd + woff.x}},
           out);
    along += len;
  }
  if (caps) {
    // The outline may be concave, which Poly's fan cannot handle, so it is cut up first. Both ends
    // share the list, and Poly turns the winding to suit the side.
    const auto tris = Triangulate(polygon);
    for (float side : {-1.f, 1.f})
      for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
        ProjectedPoly(b,
                      {to3(polygon[tris[t]], side * hd), to3(polygon[tris[t + 1]], side * hd),
                       to3(polygon[tris[t + 2]], side * hd)},
                      ax * side, woff);
  }
  return b.Done();
}

Mesh Merge(std::span<const Part> parts) {
  Mesh out;
  for (const Part& p : parts) out.Append(p.mesh, p.transform, p.tint);
  out.RecalculateBounds();
  return out;
}

Mesh Merge(std::initializer_list<Part> parts) {
  return Merge(std::span<const Part>(parts.begin(), parts.size()));
}

Mesh Clustered(const Mesh& m, float cell) {
  struct KeyHash {
    std::size_t operator()(const glm::ivec3& k) const {
      return static_cast<std::size_t>(k.x) * 73856093u ^ static_cast<std::size_t>(k.y) * 19349663u ^
             static_cast<std::size_t>(k.z) * 83492791u;
    }
  };
  struct TriHash {
    std::size_t operator()(const glm::uvec3& k) const {
      return static_cast<std::size_t>(k.x) * 73856093u ^ static_cast<std::size_t>(k.y) * 19349663u ^
             static_cast<std::size_t>(k.z) * 83492791u;
    }
  };
  Mesh out;
  // The source comes back as a plain copy when there is no usable grid or its indices cannot be
  // trusted for the lookups below.
  if (cell <= 0.f || !m.Valid()) return m;
  std::unordered_map<glm::ivec3, std::uint32_t, KeyHash> cells;
  std::vector<Vec3> sum;
  std::vector<float> count;
  std::vector<std::uint32_t> cluster(m.positions.size());
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    // With cell 1, floor puts -0.2 in cell -1 and 0.2 in cell 0; a bare cast would put both in 0
    // and make that cell twice as wide.
    const glm::ivec3 key(glm::floor(m.positions[i] / cell));
    // A new cell is numbered by the next free slot of `sum`, so the pushes below must follow
    // before another corner is handled.
    const auto [it, added] = cells.try_emplace(key, static_cast<std::uint32_t>(sum.size()));
    if (added) {
      sum.push_back(Vec3(0.f));
      count.push_back(0.f);
    }
    sum[it->second] += m.positions[i];
    count[it->second] += 1.f;
    cluster[i] = it->second;
  }
  for (std::size_t c = 0; c < sum.size(); ++c) sum[c] /= count[c];
  // One triangle per set of three clusters and winding: the faces of a thin part that now
  // coincide are drawn once a side.
  std::unordered_set<glm::uvec3, TriHash> seen;
  const bool uvs = m.uvs.size() == m.positions.size(),
             colors = m.colors.size() == m.positions.size();
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t v[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
    glm::uvec3 c(cluster[v[0]], cluster[v[1]], cluster[v[2]]);
    if (c.x == c.y || c.y == c.z || c.x == c.z) continue;
    const Vec3 face = glm::cross(sum[c.y] - sum[c.x], sum[c.z] - sum[c.x]);
    const Vec3 before =
        glm::cross(m.positions[v[1]] - m.positions[v[0]], m.positions[v[2]] - m.positions[v[0]]);
    // A negative product means the moved corners flipped the triangle; zero means no area before
    // or after, or a quarter turn.
    if (glm::dot(face, before) <= 0.f) continue;
    // The same three clusters in the same turning order, whichever corner comes first.
    glm::uvec3 key = c;
    while (key.x != std::min({c.x, c.y, c.z})) key = glm::uvec3(key.y, key.z, key.x);
    // (7, 2, 5) and (5, 7, 2) both turn to (2, 5, 7), while the opposite side (5, 2, 7) becomes
    // (2, 7, 5) and is kept. Of duplicates, the first one's attributes stay.
    if (!seen.insert(key).second) continue;
    for (int k = 0; k < 3; ++k) {
      out.indices.push_back(static_cast<std::uint32_t>(out.positions.size()));
      out.positions.push_back(sum[c[k]]);
      out.normals.push_back(m.normals[v[k]]);
      if (uvs) out.uvs.push_back(m.uvs[v[k]]);
      if (colors) out.colors.push_back(m.colors[v[k]]);
    }
  }
  out.RecalculateBounds();
  return out;
}

}  // namespace eng::MeshKit
