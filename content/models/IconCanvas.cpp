/*
 * Draws polygons, given in coordinates from 0 to 1, into a colour and a shadow layer that may hold
 * several samples per pixel, then averages them into an 8-bit picture. Both layers hold colour
 * already multiplied by alpha; Raster's blending and Finish's averaging rely on that, and Finish
 * divides it out at the end. Each fill covers earlier ones, while shadows end up beneath all fills
 * whatever the order of calls. The free functions at the end build and move the point lists.
 */
#include "content/models/IconCanvas.h"

#include <algorithm>
#include <cmath>

namespace content::models {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

Paint Flat(const Vec3& c, float alpha) {
  const Vec4 v(c, alpha);
  return {v, v, {0.f, 0.f}, {0.f, 1.f}};
}

// Above y0 and below y1 the end colours simply continue. With strength 0.2 a channel of 0.5 runs
// from 0.6 at y0 to 0.4 at y1.
Paint Lit(const Vec3& c, float y0, float y1, float strength) {
  const Vec3 top = glm::mix(c, Vec3(1.f), strength);
  const Vec3 bottom = c * (1.f - strength);
  return {Vec4(top, 1.f), Vec4(bottom, 1.f), {0.f, y0}, {0.f, y1}};
}

// Sizes 128, 256 and 512 all give layers 512 samples wide. Members are initialised in the order
// the class declares them, so size_, ss_ and w_ must be declared in that order, before the layers.
IconCanvas::IconCanvas(int size)
    : size_(std::max(size, 1)),
      // Fewer samples per pixel for big pictures keep the memory in bounds.
      ss_(size_ >= 512   ? 1
          : size_ >= 256 ? 2
                         : 4),
      w_(size_ * ss_),
      color_(static_cast<std::size_t>(w_) * w_, Vec4(0.f)),
      shadow_(static_cast<std::size_t>(w_) * w_, Vec4(0.f)) {}

namespace {

// Calls fn(y, x0, x1) for every run of samples inside `p` (even-odd), in sample coordinates.
template <typename Fn>
void Spans(const Poly& p, int w, Fn&& fn) {
  if (p.size() < 3) return;
  const float scale = static_cast<float>(w);
  float minY = 1e9f, maxY = -1e9f;
  for (const Vec2& q : p) minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  // Clamped to the canvas, so a shape may run over its edges.
  const int y0 = std::max(0, static_cast<int>(std::floor(minY * scale))),
            y1 = std::min(w - 1, static_cast<int>(std::ceil(maxY * scale)));
  std::vector<float> xs;
  for (int y = y0; y <= y1; ++y) {
    const float sy = (static_cast<float>(y) + 0.5f) / scale;
    xs.clear();
    for (std::size_t i = 0; i < p.size(); ++i) {
      const Vec2 a = p[i], b = p[(i + 1) % p.size()];
      // Counting only one end as inside makes an outline passing through a corner cross once, not
      // twice. It also skips level edges, which would divide by zero.
      if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // A sample counts when its centre lies between the crossings: with w = 4, crossings at 0.25
      // and 0.75 give samples 1 and 2.
      const int xa = std::max(0, static_cast<int>(std::ceil(xs[k] * scale - 0.5f)));
      const int xb = std::min(w - 1, static_cast<int>(std::floor(xs[k + 1] * scale - 0.5f)));
      if (xa <= xb) fn(y, xa, xb);
    }
  }
}

}  // namespace

void IconCanvas::Raster(const Poly& p, const Paint& paint, std::vector<Vec4>& layer,
                        const std::vector<std::uint8_t>* mask) const {
  const float scale = static_cast<float>(w_);
  const Vec2 g = paint.b - paint.a;
  const float gl = glm::dot(g, g);
  Spans(p, w_, [&](int y, int xa, int xb) {
    const float sy = (static_cast<float>(y) + 0.5f) / scale;
    for (int x = xa; x <= xb; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
      if (mask && !(*mask)[i]) continue;
      Vec4 c = paint.from;
      // A gradient of no length has no direction to divide by, so it paints plain `from`.
      if (gl > 0.f) {
        const Vec2 s((static_cast<float>(x) + 0.5f) / scale, sy);
        const float t = std::clamp(glm::dot(s - paint.a, g) / gl, 0.f, 1.f);
        c = glm::mix(paint.from, paint.to, t);
      }
      layer[i] = Vec4(Vec3(c) * c.a, c.a) + layer[i] * (1.f - c.a);
    }
  });
}

void IconCanvas::Fill(const Poly& p, const Paint& paint) { Raster(p, paint, color_, nullptr); }

// The mask has one byte per sample. A clip of fewer than three points leaves it all zero, and
// nothing is drawn.
void IconCanvas::FillClipped(const Poly& p, const Paint& paint, const Poly& clip) {
  std::vector<std::uint8_t> mask(color_.size(), 0);
  Spans(clip, w_, [&](int y, int xa, int xb) {
    std::fill_n(mask.begin() + static_cast<long>(static_cast<std::size_t>(y) * w_ + xa),
                xb - xa + 1, 1);
  });
  Raster(p, paint, color_, &mask);
}

void IconCanvas::Stroke(const Poly& line, float width, const Paint& paint, bool closed) {
  const std::size_t n = line.size();
  if (n == 0) return;
  const float r = width * 0.5f;
  // One outline for the whole stroke would need polygon union; overlapping pieces of an opaque
  // paint give the same result.
  const std::size_t segs = closed ? n : n - 1;
  for (std::size_t i = 0; i < segs; ++i) {
    const Vec2 a = line[i], b = line[(i + 1) % n];
    const Vec2 d = b - a;
    const float len = glm::length(d);
    // No direction can be taken from two equal points; the disc drawn at each point below still
    // marks the spot.
    if (len < 1e-6f) continue;
    const Vec2 nrm = Vec2(-d.y, d.x) / len * r;
    Fill({a + nrm, b + nrm, b - nrm, a - nrm}, paint);
  }
  // Discs round off the joints and the open ends; a line of one point becomes a dot.
  for (const Vec2& q : line) Fill(Ellipse(q, Vec2(r), 12), paint);
}

void IconCanvas::Shadow(const Vec2& c, const Vec2& r, float alpha) {
  // Concentric ellipses build a soft edge.
  for (int k = 0; k < 4; ++k) {
    // The scales are 1, 0.82, 0.64 and 0.46. With alpha 1 the rim has opacity 0.3, and the centre,
    // under all four, about 0.76.
    const float f = 1.f - 0.18f * static_cast<float>(k);
    Raster(Ellipse(c, r * f, 40), Flat(Vec3(0.08f, 0.1f, 0.14f), alpha * 0.3f), shadow_, nullptr);
  }
}

eng::Picture IconCanvas::Finish(const Vec3& outline, float outlineWidth) const {
  const int n = size_;
  const float inv = 1.f / static_cast<float>(ss_ * ss_);
  std::vector<Vec4> col(static_cast<std::size_t>(n) * n), sh(col.size());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      Vec4 c(0.f), s(0.f);
      for (int j = 0; j < ss_; ++j)
        for (int i = 0; i < ss_; ++i) {
          const std::size_t k = static_cast<std::size_t>(y * ss_ + j) * w_ + (x * ss_ + i);
          c += color_[k];
          s += shadow_[k];
        }
      col[static_cast<std::size_t>(y) * n + x] = c * inv;
      sh[static_cast<std::size_t>(y) * n + x] = s * inv;
    }
  // The outline: the product's coverage grown by a soft disc.
  const float rad = outlineWidth * static_cast<float>(n);
  const int ri = static_cast<int>(std::ceil(rad));
  eng::Picture out(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float o = 0.f;
      for (int dy = -ri; dy <= ri; ++dy)
        for (int dx = -ri; dx <= ri; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= n || yy >= n) continue;
          // Full weight up to rad - 0.5, fading to none at rad + 0.5, which softens the edge.
          const float w =
              std::clamp(rad + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.f, 1.f);
          o = std::max(o, col[static_cast<std::size_t>(yy) * n + xx].a * w);
        }
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      // Stacked from the bottom up: shadow, outline, colour.
      Vec4 px = sh[i];
      px = Vec4(outline * o, o) + px * (1.f - o);
      px = col[i] + px * (1.f - col[i].a);
      std::uint8_t* d = out.at(x, y);
      const float a = std::clamp(px.a, 0.f, 1.f);
      // Back to plain colour for the picture; nearly clear pixels become black rather than divide
      // by almost nothing.
      const Vec3 rgb = a > 1e-5f ? glm::clamp(Vec3(px) / a, Vec3(0.f), Vec3(1.f)) : Vec3(0.f);
      d[0] = static_cast<std::uint8_t>(std::lround(rgb.r * 255.f));
      d[1] = static_cast<std::uint8_t>(std::lround(rgb.g * 255.f));
      d[2] = static_cast<std::uint8_t>(std::lround(rgb.b * 255.f));
      d[3] = static_cast<std::uint8_t>(std::lround(a * 255.f));
    }
  return out;
}

Poly Ellipse(const Vec2& c, const Vec2& r, int n, float from, float to) {
  Poly p;
  // A full turn leaves out the end point, which would repeat the first; an arc keeps both ends, so
  // n = 12 gives 13 points. The limit lies just under two pi, to allow for rounding.
  const bool full = std::abs(to - from) >= 6.283f;
  const int count = full ? n : n + 1;
  for (int i = 0; i < count; ++i) {
    const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
    p.push_back(c + Vec2(std::cos(t) * r.x, std::sin(t) * r.y));
  }
  return p;
}

void Cubic(Poly& p, const Vec2& b, const Vec2& c, const Vec2& d, int steps) {
  // The curve goes on from the last point of `p`, which is not added again. With `p` empty it
  // starts at `b`, and that start is not added either.
  const Vec2 a = p.empty() ? b : p.back();
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps), u = 1.f - t;
    p.push_back(a * (u * u * u) + b * (3.f * u * u * t) + c * (3.f * u * t * t) + d * (t * t * t));
  }
}

Poly Scaled(const Poly& p, const Vec2& about, float k) {
  Poly o;
  for (const Vec2& q : p) o.push_back(about + (q - about) * k);
  return o;
}

Poly Moved(const Poly& p, const Vec2& by) {
  Poly o;
  for (const Vec2& q : p) o.push_back(q + by);
  return o;
}

// Positive angles turn +x towards +y: about the origin, (1, 0) turned by half of pi becomes (0,
// 1).
Poly Rotated(const Poly& p, const Vec2& about, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  Poly o;
  for (const Vec2& q : p) {
    const Vec2 d = q - about;
    o.push_back(about + Vec2(d.x * c - d.y * s, d.x * s + d.y * c));
  }
  return o;
}

}  // namespace content::models
