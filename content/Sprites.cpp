/*
 * Paints small square pictures from formulas instead of loading them. Each shading function maps a
 * point in the unit square, with y running down, to a colour with straight alpha; Paint samples it
 * over the pixel grid and averages the samples. RegisterSprites ties each function to a name and
 * leaves the painting until the picture is asked for.
 */
#include "content/Sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace content {

using eng::Vec2;
using eng::Vec4;

eng::Picture Paint(int size, const std::function<Vec4(Vec2)>& shade) {
  eng::Picture pic(size, size);
  constexpr int kSamples = 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec4 sum(0.f);
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 by 4 grid inside the pixel: at size 128 the first
          // one is at 0.125 / 128.
          const Vec2 p{(x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size};
          Vec4 c = shade(p);
          // Colour is weighted by alpha so that clear samples, which are black, do not darken the
          // edges. With 8 of 16 samples opaque white, the averages are 0.5 and 0.5; dividing by
          // alpha below gives white again, at alpha 128.
          sum += Vec4(eng::Vec3(c) * c.a, c.a);
        }
      sum /= float(kSamples * kSamples);
      std::uint8_t* px = pic.at(x, y);
      const float a = sum.a;
      for (int i = 0; i < 3; ++i)
        px[i] = static_cast<std::uint8_t>(
            std::lround(std::clamp(a > 0 ? sum[i] / a : 0.f, 0.f, 1.f) * 255.f));
      px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
    }
  return pic;
}

namespace {

Vec4 Rgb(unsigned hex, float a = 1.f) {
  return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, a};
}
const Vec4 kClear{0.f};

bool InPolygon(Vec2 p, const Vec2* v, int n) {
  bool in = false;
  // Counts the edges crossed by a ray going right from p; an odd count means inside. The division
  // is reached only when the edge's ends lie on different sides of p.y, so it cannot be by zero.
  for (int i = 0, j = n - 1; i < n; j = i++)
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      in = !in;
  return in;
}

Vec4 Coin(Vec2 p) {
  const float d = glm::length(p - Vec2(0.5f));
  // The rings are tested from the outside in, so each test needs only its inner radius: 0.42
  // passes the first and lands on the rim.
  if (d > 0.47f) return kClear;
  if (d > 0.40f) return Rgb(0xD89B22);  // rim
  if (d > 0.33f) return Rgb(0xF6C445);  // face
  // An embossed star in the middle.
  static const std::array<Vec2, 10> star = [] {
    std::array<Vec2, 10> s{};
    for (int i = 0; i < 10; ++i) {
      // Starting at -90 degrees puts the first tip at the top, since y runs down. Even points are
      // tips and odd ones notches, 36 degrees apart.
      const float a = glm::radians(-90.f + 36.f * i);
      const float r = (i % 2 == 0) ? 0.24f : 0.10f;
      s[i] = Vec2(0.5f) + r * Vec2(std::cos(a), std::sin(a));
    }
    return s;
  }();
  if (InPolygon(p, star.data(), 10)) return Rgb(0xFFE08A);
  return Rgb(0xF2B534);
}

Vec4 Bolt(Vec2 p) {
  const float d = glm::length(p - Vec2(0.5f));
  if (d > 0.47f) return kClear;
  static const Vec2 bolt[] = {{0.56f, 0.12f}, {0.28f, 0.55f}, {0.47f, 0.55f},
                              {0.40f, 0.88f}, {0.72f, 0.42f}, {0.53f, 0.42f}};
  if (InPolygon(p, bolt, 6)) return Rgb(0xFFE45C);
  return d > 0.40f ? Rgb(0x2A8C85) : Rgb(0x3FB8AF);
}

Vec4 Star(Vec2 p) {
  static const std::array<Vec2, 10> star = [] {
    std::array<Vec2, 10> s{};
    for (int i = 0; i < 10; ++i) {
      const float a = glm::radians(-90.f + 36.f * i);
      const float r = (i % 2 == 0) ? 0.48f : 0.21f;
      // The centre is below the middle because a star reaches further up than down: its tips span
      // about 0.05 to 0.92 in height.
      s[i] = Vec2(0.5f, 0.53f) + r * Vec2(std::cos(a), std::sin(a));
    }
    return s;
  }();
  return InPolygon(p, star.data(), 10) ? Rgb(0xF6C445) : kClear;
}

// A crescent moon, for the end-day button.
Vec4 Moon(Vec2 p) {
  const float outer = glm::length(p - Vec2(0.5f));
  // A second disc, shifted up and to the right, is cut away and leaves the crescent at the lower
  // left.
  const float bite = glm::length(p - Vec2(0.66f, 0.38f));
  if (outer > 0.42f || bite < 0.34f) return kClear;
  return Rgb(0xFFE08A);
}

Vec4 PauseBars(Vec2 p) {
  const bool bar =
      p.y > 0.22f && p.y < 0.78f && ((p.x > 0.24f && p.x < 0.42f) || (p.x > 0.58f && p.x < 0.76f));
  return bar ? Rgb(0xFFF4E2) : kClear;
}

Vec4 Gear(Vec2 p) {
  const Vec2 d = p - Vec2(0.5f);
  const float r = glm::length(d);
  const float a = std::atan2(d.y, d.x);
  // The cosine peaks eight times in a full turn, giving eight teeth. The cutoff of 0.35 makes each
  // about 17 degrees wide out of 45, so the gaps are wider than the teeth.
  const float tooth = std::cos(a * 8.f) > 0.35f ? 0.44f : 0.36f;
  if (r > tooth || r < 0.14f) return kClear;
  return Rgb(0xFFF4E2);
}

Vec4 StickBase(Vec2 p) {
  const float r = glm::length(p - Vec2(0.5f));
  if (r > 0.49f) return kClear;
  if (r > 0.455f) return Rgb(0xFFFFFF, 0.55f);  // rim
  return Rgb(0x1F2D3D, 0.28f);
}

Vec4 StickKnob(Vec2 p) {
  const float r = glm::length(p - Vec2(0.5f, 0.5f));
  if (r > 0.48f) return kClear;
  // Brightest at a point up and left of the centre, darkening with distance from it, which makes
  // the knob look round.
  const float shade = 1.f - 0.25f * glm::length(p - Vec2(0.38f, 0.36f));
  return Vec4(eng::Vec3(0.98f, 0.96f, 0.92f) * shade, 0.92f);
}

// A bare lightning bolt, for the price panel's flash button.
Vec4 BoltBare(Vec2 p) {
  static const Vec2 bolt[] = {{0.62f, 0.04f}, {0.16f, 0.58f}, {0.46f, 0.58f},
                              {0.36f, 0.96f}, {0.84f, 0.40f}, {0.55f, 0.40f}};
  return InPolygon(p, bolt, 6) ? Rgb(0xFFE45C) : kClear;
}

// An X, for close controls.
Vec4 Cross(Vec2 p) {
  const Vec2 d = p - Vec2(0.5f);
  if (std::abs(d.x) > 0.3f || std::abs(d.y) > 0.3f) return kClear;
  // 0.7071 is 1 / sqrt(2), which turns the difference into the true distance to a diagonal, so
  // both strokes get the same half-width of 0.065.
  const float a = std::abs(d.x - d.y) * 0.7071f;
  const float b = std::abs(d.x + d.y) * 0.7071f;
  return std::min(a, b) < 0.065f ? Rgb(0xFFF4E2) : kClear;
}

// Minus and plus signs, for step buttons.
Vec4 Minus(Vec2 p) {
  return std::abs(p.y - 0.5f) < 0.07f && std::abs(p.x - 0.5f) < 0.3f ? Rgb(0xFFF4E2) : kClear;
}

Vec4 Plus(Vec2 p) {
  const bool across = std::abs(p.y - 0.5f) < 0.07f && std::abs(p.x - 0.5f) < 0.3f;
  const bool down = std::abs(p.x - 0.5f) < 0.07f && std::abs(p.y - 0.5f) < 0.3f;
  return across || down ? Rgb(0xFFF4E2) : kClear;
}

// Chevrons pointing left and right, for page buttons; p.y runs down the picture.
Vec4 ChevronRight(Vec2 p) {
  const Vec2 d = p - Vec2(0.5f);
  if (std::abs(d.y) > 0.28f || d.x < -0.2f || d.x > 0.2f) return kClear;
  // Two strokes meeting at the right: distance to the line x = 0.12 - |y| * 0.9.
  const float line = std::abs(d.x - (0.12f - std::abs(d.y) * 1.15f)) * 0.65f;
  return line < 0.05f ? Rgb(0xFFF4E2) : kClear;
}

// Mirrors the point, so the two arrows cannot drift apart in shape.
Vec4 ChevronLeft(Vec2 p) { return ChevronRight({1.f - p.x, p.y}); }

// A waste bin: a lid with a handle over a body that narrows to the bottom, with two grooves.
Vec4 Bin(Vec2 p) {
  const Vec4 ink = Rgb(0xFFF4E2);
  const float x = std::abs(p.x - 0.5f);
  if (p.y > 0.2f && p.y < 0.26f && x < 0.3f) return ink;    // lid
  if (p.y > 0.14f && p.y <= 0.2f && x < 0.08f) return ink;  // handle
  if (p.y > 0.3f && p.y < 0.82f) {
    // Half the body's width: 0.25 at the top, about 0.2 at the bottom.
    const float half = 0.25f - (p.y - 0.3f) * 0.09f;
    if (x > half) return kClear;
    // x is a distance from the middle line, so one test cuts both grooves, and scaling by half
    // makes them follow the taper.
    const bool groove = p.y > 0.38f && p.y < 0.74f && std::abs(x - half * 0.4f) < 0.025f;
    return groove ? kClear : ink;
  }
  return kClear;
}

}  // namespace

void RegisterSprites(eng::Registry& registry) {
  // Drawn when first shown: painting them all took a good part of the start-up.
  auto add = [&](const char* name, Vec4 (*shade)(Vec2)) {
    // The painter captures the function pointer by value because it can run after this function
    // has returned.
    registry.AddLazyAsset<eng::Picture>(std::string("Sprites/") + name, [shade] {
      return std::make_shared<eng::Picture>(Paint(128, shade));
    });
  };
  add("coin", Coin);
  add("energy", Bolt);
  add("star", Star);
  add("pause", PauseBars);
  add("gear", Gear);
  add("stickBase", StickBase);
  add("stickKnob", StickKnob);
  add("bolt", BoltBare);
  add("cross", Cross);
  add("minus", Minus);
  add("plus", Plus);
  add("chevronLeft", ChevronLeft);
  add("chevronRight", ChevronRight);
  add("bin", Bin);
  add("moon", Moon);
}

}  // namespace content
