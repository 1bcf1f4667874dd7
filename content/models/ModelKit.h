#pragma once
// Small mesh helpers for the product and rack models: lofts between rings of points and tubes
// along paths, both flat-shaded with a colour per face, and colour arithmetic.
#include <functional>
#include <vector>

#include "content/models/ProductModels.h"
#include "engine/core/Math.h"
#include "engine/scene/Mesh.h"

namespace content::models::kit {

using Ring = std::vector<eng::Vec3>;
// Colour of the quad between ring i and i + 1, from point j to j + 1.
using FaceColor = std::function<eng::Vec4(int i, int j)>;

// Joins consecutive closed rings of equal size with flat quads facing away from each ring's
// centre. Caps close the first and the last ring with a fan, facing away from the loft.
void Loft(eng::Mesh& out, const std::vector<Ring>& rings, const FaceColor& color, bool capStart,
          bool capEnd, const eng::Vec4& startCap, const eng::Vec4& endCap);

// A ring of `n` points on an ellipse around `c` spanned by `a` and `b` (half-axes).
Ring Ellipse(const eng::Vec3& c, const eng::Vec3& a, const eng::Vec3& b, int n, float phase = 0.f);

// A tube along `path` with an elliptical section: radius.x across the path in the plane of
// `side`, radius.y along the third direction. Frames follow the path without twisting.
void Tube(eng::Mesh& out, const std::vector<eng::Vec3>& path, const std::vector<eng::Vec2>& radius,
          const eng::Vec3& side, int sides, const FaceColor& color, bool closed = false,
          bool caps = true);

inline eng::Vec4 Rgba(const eng::Vec3& c, float a = 1.f) { return {c, a}; }
// Lighter (k > 0, towards white) or darker (k < 0, towards black).
inline eng::Vec3 Shade(const eng::Vec3& c, float k) {
  return k >= 0.f ? glm::mix(c, eng::Vec3(1.f), k) : c * (1.f + k);
}
inline eng::Vec4 Shade4(const eng::Vec3& c, float k) { return Rgba(Shade(c, k)); }
inline FaceColor Solid(const eng::Vec4& c) {
  return [c](int, int) { return c; };
}

// Appends `part` placed by `m` with every vertex coloured `c`.
void Add(eng::Mesh& out, const eng::Mesh& part, const eng::Mat4& m, const eng::Vec4& c);

}  // namespace content::models::kit

namespace content::models {
// The look as the models draw it: the style wrapped into the kind's range, colours held to 0..1
// (a colour that is not a number becomes grey).
ProductLook SaneLook(const ProductLook& look);
}  // namespace content::models
