#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// Axis-aligned box in the mesh's (or the world's) coordinates. Empty: min > max.
struct Bounds {
  Vec3 min{1e30f};
  Vec3 max{-1e30f};

  bool empty() const { return min.x > max.x; }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return empty() ? Vec3(0.f) : max - min; }
  void Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Encapsulate(const Bounds& b) {
    if (b.empty()) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
  }
  bool Contains(const Vec3& p, float eps = 1e-5f) const {
    return glm::all(glm::greaterThanEqual(p, min - eps)) &&
           glm::all(glm::lessThanEqual(p, max + eps));
  }
  // The box around this box after `m` (exact for the corners).
  Bounds Transformed(const Mat4& m) const;
};

// Triangles with per-vertex attributes. Builders emit separate vertices per face, so every
// face is flat-shaded. Colours are sRGB, 0 to 1, multiplied with the material's colour.
// Front faces wind counter-clockwise seen from outside.
struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;     // empty or one per position
  std::vector<Vec4> colors;  // empty (white) or one per position
  std::vector<std::uint32_t> indices;
  Bounds bounds;

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  void RecalculateBounds();
  // Sets every vertex colour (fills the list when it was empty).
  void SetColor(const Vec4& c);
  // Appends `other` moved by `m` (normals follow), tinted by `tint`.
  void Append(const Mesh& other, const Mat4& m = Mat4(1.f), const Vec4& tint = Vec4(1.f));
  // Consistent sizes, indices in range, a whole number of triangles.
  bool Valid() const;
};

}  // namespace eng
