// Flat pictures of the products for panels and order cards, drawn in software so they exist
// without a window: each kind from its most telling side, lit from above, with a dark outline.
#include <cmath>

#include "content/models/IconCanvas.h"
#include "content/models/ModelKit.h"
#include "content/models/ProductModels.h"

namespace content::models {

namespace {

using eng::Vec2;
using eng::Vec3;
using kit::Shade;

// Paints one product picture by laying polygons and strokes on an IconCanvas from back to front,
// so the order of the calls decides what covers what. ProductIcon checks the size, normalises the
// look through SaneLook, hands the canvas to one painter chosen by kind, and Finish then merges
// shadow, outline and product. The painters keep no state besides that canvas, and they compare
// the style directly, so it must already be in range. Since y grows downwards, a smaller y is
// higher up in the picture.
constexpr Vec3 kOutline{0.12f, 0.15f, 0.2f};
constexpr float kPi = 3.14159265f;

// The pump (3) and the boot (1) have silhouettes of their own and return early; the sneaker (0)
// and the formal shoe (2) share the code below them, steered by `formal`. The style numbers agree
// with those in ShoePair, so icon and mesh must be renumbered together.
void ShoeIcon(IconCanvas& cv, const ProductLook& l) {
  const int style = l.style;
  const Vec3 main = l.main, acc = l.accent;
  cv.Shadow({0.5f, 0.80f}, {0.42f, 0.05f}, 0.5f);
  if (style == 3) {  // a pump on a stiletto heel
    // Cubic continues from the last point already in the polygon, so each outline needs a starting
    // point before its first curve. This one runs along the sole's upper edge from toe to heel,
    // drops by 0.04 and comes back along the lower edge.
    Poly sole{{0.08f, 0.74f}};
    Cubic(sole, {0.3f, 0.76f}, {0.5f, 0.72f}, {0.62f, 0.56f});
    Cubic(sole, {0.68f, 0.47f}, {0.76f, 0.4f}, {0.88f, 0.4f});
    sole.push_back({0.88f, 0.44f});
    Cubic(sole, {0.76f, 0.44f}, {0.7f, 0.5f}, {0.64f, 0.6f});
    Cubic(sole, {0.52f, 0.77f}, {0.3f, 0.79f}, {0.1f, 0.78f});
    cv.Fill(sole, Flat(acc));
    cv.Fill({{0.8f, 0.43f}, {0.86f, 0.43f}, {0.83f, 0.8f}, {0.81f, 0.8f}},
            Lit(Shade(acc, -0.2f), 0.43f, 0.8f));
    // The lower edge of the upper stays close to the sole's upper edge and is painted after it,
    // which leaves the sole showing as a thin strip underneath.
    Poly up{{0.08f, 0.745f}};
    Cubic(up, {0.06f, 0.66f}, {0.16f, 0.6f}, {0.28f, 0.56f});
    Cubic(up, {0.34f, 0.55f}, {0.38f, 0.56f}, {0.42f, 0.6f});
    Cubic(up, {0.5f, 0.64f}, {0.56f, 0.58f}, {0.62f, 0.52f});
    Cubic(up, {0.7f, 0.42f}, {0.78f, 0.3f}, {0.88f, 0.3f});
    up.push_back({0.89f, 0.41f});
    Cubic(up, {0.76f, 0.41f}, {0.68f, 0.48f}, {0.62f, 0.56f});
    Cubic(up, {0.5f, 0.73f}, {0.3f, 0.75f}, {0.1f, 0.75f});
    cv.Fill(up, Lit(main, 0.3f, 0.75f));
    cv.Fill(Ellipse({0.2f, 0.64f}, {0.07f, 0.014f}), Flat(Vec3(1.f), 0.35f));
    return;
  }
  if (style == 1) {  // boot
    Poly sole{{0.1f, 0.7f}, {0.88f, 0.7f},  {0.9f, 0.8f},
              {0.6f, 0.8f}, {0.58f, 0.76f}, {0.14f, 0.78f}};
    Cubic(sole, {0.09f, 0.78f}, {0.07f, 0.72f}, {0.1f, 0.7f});
    cv.Fill(sole, Lit(acc, 0.7f, 0.8f));
    Poly up{{0.11f, 0.71f}};
    Cubic(up, {0.08f, 0.6f}, {0.18f, 0.54f}, {0.32f, 0.52f});
    Cubic(up, {0.42f, 0.5f}, {0.5f, 0.4f}, {0.52f, 0.14f});
    up.push_back({0.84f, 0.12f});
    Cubic(up, {0.84f, 0.35f}, {0.9f, 0.55f}, {0.88f, 0.71f});
    cv.Fill(up, Lit(main, 0.12f, 0.72f));
    cv.Fill({{0.52f, 0.12f}, {0.84f, 0.12f}, {0.84f, 0.16f}, {0.52f, 0.16f}},
            Lit(Shade(main, -0.25f), 0.12f, 0.16f));
    // The first two control points repeat those of the boot's upper, so the cap hugs the same
    // front contour. Reshape one and the other has to follow.
    Poly toe{{0.11f, 0.71f}};
    Cubic(toe, {0.08f, 0.6f}, {0.18f, 0.54f}, {0.3f, 0.53f});
    Cubic(toe, {0.3f, 0.6f}, {0.28f, 0.68f}, {0.3f, 0.71f});
    cv.Fill(toe, Lit(Shade(main, -0.2f), 0.53f, 0.71f));
    for (int i = 0; i < 5; ++i) {
      // Dividing by the count less one makes t reach exactly 1 on the last lace: the laces step
      // from (0.52, 0.2) down to (0.42, 0.48), following the front of the shaft.
      const float t = static_cast<float>(i) / 4.f;
      const Vec2 a{0.5f - 0.1f * t + 0.02f, 0.2f + 0.28f * t};
      cv.Stroke({a, a + Vec2(0.09f, 0.015f)}, 0.022f, Flat(Shade(acc, 0.6f)));
    }
    cv.Stroke({{0.86f, 0.2f}, {0.88f, 0.6f}}, 0.015f, Flat(Shade(main, -0.35f)));
    return;
  }
  const bool formal = style == 2;
  const float top = formal ? 0.4f : 0.34f;
  // The sole: thick and white for a sneaker, thin on a heel for a formal shoe.
  if (formal) {
    cv.Fill({{0.08f, 0.68f}, {0.9f, 0.66f}, {0.9f, 0.7f}, {0.1f, 0.72f}}, Flat(Shade(acc, -0.2f)));
    cv.Fill({{0.7f, 0.69f}, {0.9f, 0.68f}, {0.89f, 0.79f}, {0.72f, 0.79f}},
            Lit(Shade(acc, -0.3f), 0.69f, 0.79f));
  } else {
    Poly sole{{0.1f, 0.64f}, {0.92f, 0.62f}};
    Cubic(sole, {0.94f, 0.7f}, {0.92f, 0.78f}, {0.86f, 0.78f});
    sole.push_back({0.16f, 0.78f});
    Cubic(sole, {0.08f, 0.78f}, {0.05f, 0.7f}, {0.1f, 0.64f});
    cv.Fill(sole, Lit(acc, 0.62f, 0.78f, 0.1f));
    cv.Fill({{0.14f, 0.745f}, {0.88f, 0.745f}, {0.88f, 0.78f}, {0.16f, 0.78f}},
            Flat(Shade(acc, -0.25f)));
  }
  // Lies at or slightly below the sole's top edge, so the upper overlaps the sole and no gap opens
  // between them. For the sneaker 0.645 meets a sole edge running from 0.64 to 0.62.
  const float soleTop = formal ? 0.68f : 0.645f;
  Poly up{{0.09f, soleTop}};
  if (formal) {
    Cubic(up, {0.06f, 0.6f}, {0.14f, 0.56f}, {0.3f, 0.54f});
    Cubic(up, {0.42f, 0.52f}, {0.5f, top}, {0.56f, top});
    Cubic(up, {0.66f, top + 0.05f}, {0.76f, top + 0.04f}, {0.86f, top});
    Cubic(up, {0.9f, 0.5f}, {0.91f, 0.6f}, {0.9f, soleTop});
  } else {
    Cubic(up, {0.06f, 0.55f}, {0.16f, 0.5f}, {0.3f, 0.48f});
    Cubic(up, {0.42f, 0.46f}, {0.5f, top}, {0.58f, top - 0.02f});
    Cubic(up, {0.66f, top + 0.04f}, {0.76f, top + 0.03f}, {0.86f, top - 0.01f});
    Cubic(up, {0.94f, 0.42f}, {0.93f, 0.56f}, {0.92f, soleTop});
  }
  cv.Fill(up, Lit(main, top, soleTop));
  // The opening, seen over the collar.
  cv.Fill(Ellipse({0.72f, top + 0.025f}, {0.13f, 0.022f}), Flat(Shade(main, -0.7f)));
  // Toe cap and, on a sneaker, a side stripe and a heel tab.
  if (!formal) {
    // Shares its first two control points with the sneaker's upper, so the cap's front edge keeps
    // to the shoe's outline.
    Poly toe{{0.09f, soleTop}};
    Cubic(toe, {0.06f, 0.55f}, {0.16f, 0.5f}, {0.26f, 0.49f});
    Cubic(toe, {0.24f, 0.55f}, {0.24f, 0.6f}, {0.27f, soleTop});
    cv.Fill(toe, Lit(Shade(acc, -0.05f), 0.49f, soleTop));
    Poly stripe{{0.36f, 0.6f}};
    Cubic(stripe, {0.5f, 0.56f}, {0.62f, 0.46f}, {0.74f, 0.42f});
    Cubic(stripe, {0.66f, 0.52f}, {0.54f, 0.6f}, {0.42f, 0.63f});
    cv.Fill(stripe, Flat(acc));
    cv.Fill({{0.86f, top - 0.01f}, {0.93f, 0.4f}, {0.93f, 0.6f}, {0.87f, 0.6f}}, Flat(acc));
    for (int i = 0; i < 4; ++i) {
      const float t = static_cast<float>(i) / 3.f;
      const Vec2 a{0.33f + 0.16f * t, 0.47f - 0.1f * t};
      cv.Stroke({a, a + Vec2(0.045f, 0.05f)}, 0.02f, Flat(Shade(acc, 0.5f)));
    }
  } else {
    cv.Stroke({{0.4f, 0.5f}, {0.48f, 0.47f}}, 0.014f, Flat(Shade(main, -0.5f)));
    // A shine on the toe.
    cv.Fill(Ellipse({0.22f, 0.56f}, {0.07f, 0.012f}), Flat(Vec3(1.f), 0.35f));
  }
}

// Outlines a sock from the cuff down the back of the leg, round the heel, along the sole to the
// toe at the left and back over the instep. Only the two cuff points depend on `legTop`; the foot
// stays put, so patches on the foot can use fixed coordinates. The leg's front edge ends at y =
// 0.52, so `legTop` must be smaller than that.
Poly SockShape(float legTop) {
  Poly p{{0.38f, legTop}, {0.66f, legTop}};
  p.push_back({0.67f, 0.58f});
  Cubic(p, {0.68f, 0.74f}, {0.66f, 0.86f}, {0.54f, 0.87f});
  p.push_back({0.2f, 0.87f});
  Cubic(p, {0.1f, 0.87f}, {0.06f, 0.8f}, {0.09f, 0.74f});
  Cubic(p, {0.12f, 0.67f}, {0.2f, 0.66f}, {0.26f, 0.65f});
  Cubic(p, {0.34f, 0.63f}, {0.38f, 0.6f}, {0.38f, 0.52f});
  return p;
}

void SockIcon(IconCanvas& cv, const ProductLook& l) {
  // A smaller value means a taller sock: style 0 is the shortest and style 3 the tallest, the same
  // ranking as in the mesh.
  const float legTop = l.style == 0 ? 0.36f : l.style == 3 ? 0.08f : 0.14f;
  const Vec3 main = l.main, acc = l.accent;
  cv.Shadow({0.44f, 0.89f}, {0.36f, 0.04f}, 0.5f);
  // The pair: the second sock behind, a little up and to the right.
  const Poly back = Moved(SockShape(legTop), {0.1f, -0.04f});
  cv.Fill(back, Lit(Shade(main, -0.2f), legTop, 0.85f));
  // The band is wider than the leg and relies on the clip for its sides. The back sock was raised
  // by 0.04, so its cuff starts at legTop - 0.04 and shows 0.1 of accent, as much as the front
  // one.
  cv.FillClipped({{0.4f, legTop - 0.05f},
                  {0.8f, legTop - 0.05f},
                  {0.8f, legTop + 0.06f},
                  {0.4f, legTop + 0.06f}},
                 Flat(Shade(acc, -0.2f)), back);
  const Poly s = SockShape(legTop);
  cv.Fill(s, Lit(main, legTop, 0.87f));
  if (l.style == 2)
    for (int i = 0; i < 4; ++i) {
      // With legTop = 0.14 the stripes start at 0.28, 0.37, 0.46 and 0.55. Each is 0.045 high,
      // half the 0.09 step, so stripes and gaps are equal.
      const float y = legTop + 0.14f + 0.09f * static_cast<float>(i);
      cv.FillClipped({{0.3f, y}, {0.7f, y}, {0.7f, y + 0.045f}, {0.3f, y + 0.045f}}, Flat(acc), s);
    }
  // Cuff with ribs, heel and toe patches in the accent colour.
  cv.FillClipped({{0.3f, legTop - 0.02f},
                  {0.7f, legTop - 0.02f},
                  {0.7f, legTop + 0.1f},
                  {0.3f, legTop + 0.1f}},
                 Lit(acc, legTop, legTop + 0.1f), s);
  for (int i = 0; i < 5; ++i) {
    const float x = 0.42f + 0.05f * static_cast<float>(i);
    // Stroke takes no clip, so the ribs must fit inside the cuff by their own coordinates: x runs
    // from 0.42 to 0.62, and both ends stop 0.015 short of the cuff's edges.
    cv.Stroke({{x, legTop + 0.015f}, {x, legTop + 0.085f}}, 0.01f, Flat(Shade(acc, -0.25f)));
  }
  // Both patches are plain ellipses that reach past the sock, the toe's even to x = -0.02, outside
  // the picture. The clip gives them their outer shape.
  cv.FillClipped(Ellipse({0.65f, 0.8f}, {0.13f, 0.12f}), Flat(acc), s);
  cv.FillClipped(Ellipse({0.08f, 0.79f}, {0.1f, 0.12f}), Flat(acc), s);
  if (l.style == 3)
    cv.FillClipped({{0.3f, legTop + 0.15f},
                    {0.7f, legTop + 0.15f},
                    {0.7f, legTop + 0.2f},
                    {0.3f, legTop + 0.2f}},
                   Flat(acc), s);
  // The knit's ribs down the leg, as the model shades them.
  for (int i = 0; i < 4; ++i) {
    const float x = 0.445f + 0.055f * static_cast<float>(i);
    // Starts just under the cuff, which ends at legTop + 0.1. The alpha of 0.6 lets stripes
    // painted earlier show through the ribs.
    cv.Stroke({{x, legTop + 0.11f}, {x, 0.58f}}, 0.012f, Flat(Shade(main, -0.24f), 0.6f));
  }
  // A shine down the leg.
  cv.FillClipped({{0.42f, legTop + 0.12f}, {0.46f, legTop + 0.12f}, {0.46f, 0.6f}, {0.42f, 0.6f}},
                 Flat(Vec3(1.f), 0.18f), s);
}

// `len` is the full length but `wide` is a half-width, reached before the waist and taper are
// taken off. The last point does not repeat the first.
Poly FootOutline(const Vec2& c, float len, float wide) {
  // Top view, toe up: a rounded front, a waist, a rounded heel.
  Poly p;
  const int n = 36;
  for (int i = 0; i < n; ++i) {
    const float t = 2.f * kPi * static_cast<float>(i) / n;
    const float s = std::sin(t), co = std::cos(t);
    const float y = -co * len * 0.5f;                 // t = 0 at the toe
    const float v = (y / (len * 0.5f) + 1.f) * 0.5f;  // 0 toe .. 1 heel
    // The bell-shaped term pinches the waist around v = 0.62, and the linear one narrows the foot
    // towards the heel. At v = 0.62 the factor is 1 - 0.22 - 0.074, about 0.71; at the toe it is
    // almost 1.
    const float w =
        wide * (1.f - 0.22f * std::exp(-std::pow((v - 0.62f) / 0.16f, 2.f)) - 0.12f * v);
    p.push_back(c + Vec2(s * w, y));
  }
  return p;
}

void FlipflopIcon(IconCanvas& cv, const ProductLook& l) {
  const Vec3 main = l.main, acc = l.accent;
  cv.Shadow({0.5f, 0.88f}, {0.38f, 0.05f}, 0.45f);
  for (float side : {-1.f, 1.f}) {
    const Vec2 c{0.5f + side * 0.18f, 0.5f + side * 0.02f};
    const float rot = side * 0.12f;
    const Poly sole = Rotated(FootOutline(c, 0.74f, 0.15f), c, rot);
    // A platform shows its thick side below; a surf sole its coloured layer round the edge.
    if (l.style == 2) cv.Fill(Moved(sole, {0.f, 0.035f}), Lit(Shade(main, -0.35f), 0.2f, 0.9f));
    if (l.style == 1) cv.Fill(Scaled(sole, c, 1.06f), Flat(acc));
    cv.Fill(sole, Lit(Shade(main, -0.15f), 0.12f, 0.88f));
    cv.Fill(Scaled(sole, c, 0.86f), Lit(Shade(main, 0.25f), 0.15f, 0.85f));
    // The Y strap from the toe post to both sides of the arch.
    const auto at = [&](Vec2 q) { return Rotated({c + q}, c, rot)[0]; };
    // `at` takes an offset from the sole's centre and turns it by the same angle as the sole, so
    // the strap follows the foot. The factor side * -0.015 moves the post towards the other
    // flip-flop on both feet.
    const Vec2 post = at({side * -0.015f, -0.22f});
    for (float sx : {-1.f, 1.f}) {
      Poly strap{post};
      Cubic(strap, at({sx * 0.03f, -0.17f}), at({sx * 0.1f, -0.08f}), at({sx * 0.12f, 0.02f}), 8);
      // The same path is stroked twice: the darker, wider pass leaves an edge of 0.009 on each
      // side of the 0.032 strap.
      cv.Stroke(strap, 0.05f, Flat(Shade(acc, -0.15f)));
      cv.Stroke(strap, 0.032f, Flat(acc));
    }
    // Comes after both straps so that it covers the point where they meet.
    cv.Fill(Ellipse(post, Vec2(0.028f)), Lit(acc, post.y - 0.03f, post.y + 0.03f));
  }
}

void HatIcon(IconCanvas& cv, const ProductLook& l) {
  const Vec3 main = l.main, acc = l.accent;
  switch (l.style) {
    case 1: {  // bucket hat
      cv.Shadow({0.5f, 0.82f}, {0.44f, 0.06f}, 0.45f);
      cv.Fill(Ellipse({0.5f, 0.66f}, {0.44f, 0.14f}), Lit(Shade(main, -0.15f), 0.52f, 0.8f));
      Poly crown{{0.24f, 0.64f}};
      Cubic(crown, {0.25f, 0.45f}, {0.28f, 0.26f}, {0.5f, 0.24f});
      Cubic(crown, {0.72f, 0.26f}, {0.75f, 0.45f}, {0.76f, 0.64f});
      Cubic(crown, {0.6f, 0.7f}, {0.4f, 0.7f}, {0.24f, 0.64f});
      cv.Fill(crown, Lit(main, 0.24f, 0.7f));
      // The band's lower curve repeats the crown's last curve, so their bottom edges coincide; the
      // fedora below does the same.
      Poly band{{0.245f, 0.55f}};
      Cubic(band, {0.4f, 0.6f}, {0.6f, 0.6f}, {0.755f, 0.55f});
      band.push_back({0.76f, 0.64f});
      Cubic(band, {0.6f, 0.7f}, {0.4f, 0.7f}, {0.24f, 0.64f});
      cv.Fill(band, Flat(acc));
      Poly stitch = Ellipse({0.5f, 0.66f}, {0.38f, 0.11f}, 30, 0.25f, kPi - 0.25f);
      cv.Stroke(stitch, 0.008f, Flat(Shade(main, -0.35f)));
      break;
    }
    case 2: {  // fedora
      cv.Shadow({0.5f, 0.8f}, {0.44f, 0.05f}, 0.45f);
      cv.Fill(Ellipse({0.5f, 0.66f}, {0.45f, 0.12f}), Lit(main, 0.54f, 0.78f));
      Poly crown{{0.27f, 0.64f}};
      Cubic(crown, {0.26f, 0.45f}, {0.28f, 0.28f}, {0.36f, 0.22f});
      // The crown dips from a peak at y = 0.22 to 0.3 in the middle and rises again; the crease
      // stroked later starts right under that dip.
      Cubic(crown, {0.42f, 0.25f}, {0.46f, 0.3f}, {0.5f, 0.3f});
      Cubic(crown, {0.54f, 0.3f}, {0.58f, 0.25f}, {0.64f, 0.22f});
      Cubic(crown, {0.72f, 0.28f}, {0.74f, 0.45f}, {0.73f, 0.64f});
      Cubic(crown, {0.6f, 0.69f}, {0.4f, 0.69f}, {0.27f, 0.64f});
      cv.Fill(crown, Lit(main, 0.22f, 0.68f));
      Poly band{{0.265f, 0.54f}};
      Cubic(band, {0.4f, 0.58f}, {0.6f, 0.58f}, {0.735f, 0.54f});
      band.push_back({0.73f, 0.64f});
      Cubic(band, {0.6f, 0.69f}, {0.4f, 0.69f}, {0.27f, 0.64f});
      cv.Fill(band, Flat(acc));
      cv.Stroke({{0.5f, 0.31f}, {0.5f, 0.42f}}, 0.012f, Flat(Shade(main, -0.3f)));
      break;
    }
    default: {  // cap, seen from the front and a little to the side
      cv.Shadow({0.5f, 0.8f}, {0.4f, 0.05f}, 0.45f);
      Poly dome = Ellipse({0.47f, 0.6f}, {0.3f, 0.36f}, 40, kPi, 2.f * kPi);
      cv.Fill(dome, Lit(main, 0.24f, 0.6f));
      for (float x : {0.35f, 0.58f}) {
        Poly seam{{0.47f, 0.25f}};
        // The seams spread away from the button in proportion to their distance from x = 0.47: the
        // one through 0.35 ends at 0.278, the one through 0.58 at 0.646.
        Cubic(seam, {x, 0.3f}, {x + (x - 0.47f) * 0.3f, 0.45f}, {x + (x - 0.47f) * 0.6f, 0.6f}, 8);
        cv.Stroke(seam, 0.01f, Flat(Shade(main, -0.3f)));
      }
      cv.Fill(Ellipse({0.47f, 0.25f}, {0.035f, 0.02f}), Flat(acc));
      cv.Fill({{0.17f, 0.56f}, {0.77f, 0.56f}, {0.77f, 0.62f}, {0.17f, 0.62f}},
              Flat(Shade(main, -0.2f)));
      // The visor sweeps forward and to the right.
      Poly visor{{0.3f, 0.6f}};
      Cubic(visor, {0.45f, 0.58f}, {0.7f, 0.56f}, {0.92f, 0.63f});
      Cubic(visor, {0.9f, 0.72f}, {0.7f, 0.76f}, {0.5f, 0.72f});
      Cubic(visor, {0.4f, 0.7f}, {0.32f, 0.66f}, {0.3f, 0.6f});
      cv.Fill(visor, Lit(acc, 0.56f, 0.76f));
      // A shine across the crown.
      cv.Fill(Ellipse({0.36f, 0.38f}, {0.05f, 0.09f}), Flat(Vec3(1.f), 0.18f));
      break;
    }
  }
}

// Builds the lens outline around `c`. `side` is -1 for the left lens and 1 for the right, and
// matters only to style 2, the one shape that is not symmetrical.
Poly Lens(int style, const Vec2& c, float side) {
  Poly p;
  const int n = 36;
  for (int i = 0; i < n; ++i) {
    const float t = 2.f * kPi * static_cast<float>(i) / n;
    const float co = std::cos(t), s = std::sin(t);
    Vec2 q;
    if (style == 1) {
      q = {0.16f * co, 0.15f * s};
    } else if (style == 2) {
      // Positive s is the lower half, and the outer side hangs further down. For side = 1, a point
      // 45 degrees below the outer end is stretched by about 1.24, its inner counterpart by only
      // 1.04.
      const float lower = s > 0.f ? 1.f + 0.4f * s * (0.5f + 0.5f * co * side) : 1.f;
      q = {0.17f * co, 0.12f * s * lower};
    } else {
      // Exponents below 1 push the points towards the corners: at 45 degrees the cosine 0.707
      // becomes about 0.86. The power is taken of the absolute value and the sign put back,
      // because a negative base with a fractional exponent gives NaN.
      q = {0.18f * (co >= 0 ? 1.f : -1.f) * std::pow(std::abs(co), 0.45f),
           0.12f * (s >= 0 ? 1.f : -1.f) * std::pow(std::abs(s), 0.55f)};
      if (q.y > 0.f) q.x *= 0.9f;
    }
    p.push_back(c + q);
  }
  return p;
}

void GlassesIcon(IconCanvas& cv, const ProductLook& l) {
  const int style = l.style == 3 ? 1 : l.style;  // round sunglasses: the round shape, dark lenses
  const bool sun = l.style != 1;
  const Vec3 frame = l.main;
  // Dark lenses keep 28 percent of the accent's brightness; clear ones keep a quarter of the
  // accent and take the rest from a pale blue.
  const Vec3 lens =
      sun ? Shade(l.accent, -0.72f) : glm::mix(l.accent, Vec3(0.86f, 0.94f, 0.98f), 0.75f);
  cv.Shadow({0.5f, 0.78f}, {0.44f, 0.04f}, 0.4f);
  const float cy = 0.5f;
  const float rim = style == 2 ? 0.018f : 0.035f;
  // Arms, folded: their ends show beside the frames.
  for (float side : {-1.f, 1.f}) {
    const float x = 0.5f + side * 0.42f;
    cv.Stroke({{0.5f + side * 0.36f, cy - 0.08f}, {x, cy - 0.1f}, {x + side * 0.005f, cy + 0.02f}},
              0.028f, Flat(Shade(frame, -0.25f)));
  }
  for (float side : {-1.f, 1.f}) {
    const Vec2 c{0.5f + side * 0.2f, cy};
    const Poly outer = Scaled(Lens(style, c, side), c, 0.9f);
    Poly grown;
    // Pushes every point away from the lens centre by a common factor, 1.25 for a rim of 0.035.
    // The rim is therefore exactly `rim` wide only where the outline is 0.14 from the centre, and
    // wider further out.
    for (const Vec2& q : outer) grown.push_back(c + (q - c) * (1.f + rim / 0.14f));
    // The frame is a solid shape; the lens filled on top of it leaves just the rim visible.
    cv.Fill(grown, Lit(frame, cy - 0.16f, cy + 0.16f));
    cv.Fill(
        outer,
        sun ? Paint{{Shade(lens, 0.25f), 1.f}, {lens, 1.f}, {0.f, cy - 0.12f}, {0.f, cy + 0.14f}}
            : Paint{{Shade(lens, 0.4f), 1.f}, {lens, 1.f}, {0.f, cy - 0.12f}, {0.f, cy + 0.14f}});
    // A glint across each lens.
    const Poly glint = Rotated({{c.x - 0.07f, c.y - 0.09f},
                                {c.x - 0.035f, c.y - 0.09f},
                                {c.x - 0.085f, c.y + 0.05f},
                                {c.x - 0.12f, c.y + 0.05f}},
                               c, 0.2f);
    cv.FillClipped(glint, Flat(Vec3(1.f), sun ? 0.35f : 0.7f), outer);
  }
  Poly bridge{{0.4f, cy - 0.06f}};
  Cubic(bridge, {0.44f, cy - 0.11f}, {0.56f, cy - 0.11f}, {0.6f, cy - 0.06f}, 10);
  cv.Stroke(bridge, rim * 1.1f, Flat(frame));
  if (style == 2) cv.Stroke({{0.4f, cy - 0.12f}, {0.6f, cy - 0.12f}}, 0.014f, Flat(frame));
}

void ParcelIcon(IconCanvas& cv, const ProductLook& l) {
  cv.Shadow({0.5f, 0.82f}, {0.36f, 0.05f}, 0.45f);
  cv.Fill({{0.18f, 0.36f}, {0.82f, 0.36f}, {0.82f, 0.8f}, {0.18f, 0.8f}}, Lit(l.main, 0.36f, 0.8f));
  // The top face shares the front's upper edge at y = 0.36, and its far edge is shifted right by
  // 0.06 to suggest depth.
  cv.Fill({{0.24f, 0.24f}, {0.88f, 0.24f}, {0.82f, 0.36f}, {0.18f, 0.36f}},
          Flat(Shade(l.main, 0.3f)));
  cv.Fill({{0.44f, 0.36f}, {0.56f, 0.36f}, {0.56f, 0.8f}, {0.44f, 0.8f}}, Flat(l.accent));
}

}  // namespace

// A size outside 1 to 2048 yields a default-constructed Picture with nothing drawn, so callers
// must be ready for that. An unknown kind still gets an icon, the parcel, just as the mesh builder
// falls back to one.
eng::Picture ProductIcon(const ProductLook& look, int size) {
  if (size <= 0 || size > 2048) return eng::Picture();
  // Wraps the style before a painter sees it: for a shoe, 5 becomes 1 and -1 becomes 3. An unknown
  // kind has no styles and ends up with style 0.
  const ProductLook l = SaneLook(look);
  IconCanvas cv(size);
  if (l.kind == "Shoe")
    ShoeIcon(cv, l);
  else if (l.kind == "Sock")
    SockIcon(cv, l);
  else if (l.kind == "Flipflop")
    FlipflopIcon(cv, l);
  else if (l.kind == "Hat")
    HatIcon(cv, l);
  else if (l.kind == "Glasses")
    GlassesIcon(cv, l);
  else
    ParcelIcon(cv, l);
  // Must follow all the painting, since the outline is drawn around everything on the product
  // layer together rather than around each part.
  return cv.Finish(kOutline, 0.022f);
}

}  // namespace content::models
