#pragma once
// A small vector painter for product pictures: filled polygons with soft gradients, drawn with
// supersampling, an outline around everything drawn, and a soft ground shadow. Coordinates are
// fractions of the picture's side, (0, 0) at the top left.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Picture.h"

namespace content::models {

using Poly = std::vector<eng::Vec2>;

// A colour that runs from `from` at point `a` to `to` at point `b` (flat when they are equal).
struct Paint {
  eng::Vec4 from{1.f};
  eng::Vec4 to{1.f};
  eng::Vec2 a{0.f}, b{0.f, 1.f};
};
Paint Flat(const eng::Vec3& c, float alpha = 1.f);
// Lighter at the top of [y0, y1], darker at its bottom: the light comes from above.
Paint Lit(const eng::Vec3& c, float y0, float y1, float strength = 0.22f);

class IconCanvas {
 public:
  explicit IconCanvas(int size);
  // The product layer (outlined) or the shadow layer under it.
  void Fill(const Poly& p, const Paint& paint);
  // Only inside `clip` (a polygon filled before, as a mask of its own).
  void FillClipped(const Poly& p, const Paint& paint, const Poly& clip);
  void Stroke(const Poly& line, float width, const Paint& paint, bool closed = false);
  void Shadow(const eng::Vec2& c, const eng::Vec2& r, float alpha);
  // Composites shadow, outline and product into an RGBA picture.
  eng::Picture Finish(const eng::Vec3& outline, float outlineWidth) const;

 private:
  void Raster(const Poly& p, const Paint& paint, std::vector<eng::Vec4>& layer,
              const std::vector<std::uint8_t>* mask) const;
  int size_, ss_, w_;
  std::vector<eng::Vec4> color_;   // premultiplied
  std::vector<eng::Vec4> shadow_;  // premultiplied
};

// Shapes.
Poly Ellipse(const eng::Vec2& c, const eng::Vec2& r, int n = 40, float from = 0.f,
             float to = 6.2831853f);
// Appends a cubic curve from the last point of `p` (exclusive) to `d`.
void Cubic(Poly& p, const eng::Vec2& b, const eng::Vec2& c, const eng::Vec2& d, int steps = 10);
Poly Scaled(const Poly& p, const eng::Vec2& about, float k);
Poly Moved(const Poly& p, const eng::Vec2& by);
Poly Rotated(const Poly& p, const eng::Vec2& about, float radians);

}  // namespace content::models
