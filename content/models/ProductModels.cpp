// The goods on the shelves, built from lofts and tubes: shoes in pairs, socks in pairs with a
// paper band, flip-flops in pairs, hats and folded glasses. Colours are vertex colours; draw
// them with an untextured white material.
#include "content/models/ProductModels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "content/models/ModelKit.h"
#include "engine/scene/MeshKit.h"

namespace content::models {

namespace {

using eng::Mat4;
using eng::Mesh;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using kit::Rgba;
using kit::Ring;
using kit::Shade;
using kit::Shade4;
namespace mk = eng::MeshKit;

constexpr float kPi = 3.14159265f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Piecewise-linear table lookup, t in the table's range.
float Table(const std::vector<Vec2>& tab, float t) {
  if (t <= tab.front().x) return tab.front().y;
  for (std::size_t i = 1; i < tab.size(); ++i)
    if (t <= tab[i].x) {
      const float u = (t - tab[i - 1].x) / (tab[i].x - tab[i - 1].x);
      return Lerp(tab[i - 1].y, tab[i].y, u);
    }
  return tab.back().y;
}

// A footprint outline in the XZ plane (toe at -Z), from a half-width table over t = 0 (toe) to
// 1 (heel), as (x, z) points for an extrusion across Y.
std::vector<Vec2> Footprint(float length, const std::vector<Vec2>& halfWidth, int steps) {
  std::vector<Vec2> right, out;
  for (int i = 0; i <= steps; ++i) {
    // Denser at both ends, where the outline turns.
    const float u = static_cast<float>(i) / static_cast<float>(steps);
    const float t = 0.5f - 0.5f * std::cos(u * kPi);
    right.push_back({Table(halfWidth, t), -length * 0.5f + length * t});
  }
  for (const Vec2& p : right) out.push_back(p);
  for (auto it = right.rbegin(); it != right.rend(); ++it)
    if (it->x > 1e-4f) out.push_back({-it->x, it->y});
  return out;
}

// A footprint (x, z) extruded between y0 and y1.
void Slab(Mesh& out, const std::vector<Vec2>& outline, float y0, float y1, const Vec4& c) {
  kit::Add(out, mk::Extrude(outline, y1 - y0, mk::Axis::Y), mk::TRS({0.f, (y0 + y1) * 0.5f, 0.f}),
           c);
}

// ---- Shoes ------------------------------------------------------------------------------

struct ShoeShape {
  float length, soleH;
  std::vector<Vec2> width;            // half-width of the sole over t
  std::vector<Vec2> height;           // top of the upper above the sole over t
  float openFrom, openTo, openDepth;  // the opening, over t, and how deep it looks
  float lacesFrom, lacesTo;           // laces over t; empty range for none
  int laces;
  bool stripe, heelBlock, toeCap;
};

ShoeShape ShoeStyle(int style) {
  switch (style) {
    case 1:  // boot: tall shaft, chunky sole, laced up the front
      return {0.29f,
              0.035f,
              {{0.f, 0.012f},
               {0.05f, 0.035f},
               {0.18f, 0.05f},
               {0.35f, 0.05f},
               {0.55f, 0.043f},
               {0.8f, 0.042f},
               {0.95f, 0.035f},
               {1.f, 0.015f}},
              {{0.f, 0.02f},
               {0.08f, 0.045f},
               {0.25f, 0.06f},
               {0.4f, 0.09f},
               {0.5f, 0.17f},
               {0.58f, 0.2f},
               {0.8f, 0.205f},
               {1.f, 0.195f}},
              0.56f,
              0.93f,
              0.05f,
              0.26f,
              0.46f,
              4,
              false,
              true,
              true};
    case 2:  // formal shoe: low, slim, pointed toe, thin sole on a heel
      return {0.29f,
              0.014f,
              {{0.f, 0.006f},
               {0.06f, 0.028f},
               {0.2f, 0.045f},
               {0.35f, 0.046f},
               {0.55f, 0.037f},
               {0.8f, 0.036f},
               {0.95f, 0.03f},
               {1.f, 0.012f}},
              {{0.f, 0.012f},
               {0.1f, 0.03f},
               {0.3f, 0.045f},
               {0.45f, 0.06f},
               {0.55f, 0.066f},
               {0.8f, 0.064f},
               {1.f, 0.06f}},
              0.5f,
              0.94f,
              0.035f,
              0.34f,
              0.5f,
              2,
              false,
              true,
              false};
    default:  // sneaker: thick white sole, laces, a side stripe and a toe cap
      return {0.28f,
              0.03f,
              {{0.f, 0.014f},
               {0.05f, 0.036f},
               {0.18f, 0.05f},
               {0.32f, 0.051f},
               {0.52f, 0.044f},
               {0.8f, 0.042f},
               {0.95f, 0.036f},
               {1.f, 0.016f}},
              {{0.f, 0.018f},
               {0.08f, 0.04f},
               {0.22f, 0.052f},
               {0.4f, 0.07f},
               {0.58f, 0.092f},
               {0.7f, 0.098f},
               {0.88f, 0.092f},
               {1.f, 0.085f}},
              0.6f,
              0.9f,
              0.04f,
              0.32f,
              0.54f,
              3,
              true,
              false,
              true};
  }
}

// One shoe, toe to -Z, standing on y = 0, centred on the origin.
Mesh Shoe(const ProductLook& look, int style) {
  const ShoeShape s = ShoeStyle(style);
  Mesh m;
  const Vec3 main = look.main;
  const Vec4 sole = Rgba(look.accent);
  const Vec4 inside = Shade4(main, -0.72f);
  // Sole: a footprint slab, a darker tread under it; formal shoes get a heel block instead.
  const std::vector<Vec2> foot = Footprint(s.length, s.width, 10);
  if (s.heelBlock && style == 2) {
    Slab(m, foot, 0.012f, 0.012f + s.soleH, sole);
    kit::Add(m, mk::Box({0.062f, 0.013f, 0.07f}), mk::TRS({0.f, 0.0065f, s.length * 0.5f - 0.042f}),
             Rgba(Shade(look.accent, -0.25f)));
  } else {
    Slab(m, foot, 0.f, s.soleH, sole);
  }
  const float base = (style == 2 ? 0.012f : 0.f) + s.soleH;
  // Upper: rings across the foot from toe to heel; the opening is a dip in the top.
  const int kPoints = 8;  // bottom-right, round the top to bottom-left
  const int kRings = 11;
  std::vector<Ring> rings;
  std::vector<bool> open;
  for (int i = 0; i < kRings; ++i) {
    const float t = 0.015f + 0.975f * static_cast<float>(i) / (kRings - 1);
    const float z = -s.length * 0.5f + s.length * t;
    const float w = Table(s.width, t) - 0.003f;
    const float h = Table(s.height, t);
    const bool isOpen = t >= s.openFrom && t <= s.openTo;
    open.push_back(isOpen);
    Ring r;
    for (int j = 0; j < kPoints; ++j) {
      const float a = kPi * static_cast<float>(j) / (kPoints - 1);
      const float c = std::cos(a), sn = std::sin(a);
      // A squarish section: upright sides, a rounded top.
      const float x = w * (c >= 0.f ? 1.f : -1.f) * std::pow(std::abs(c), 0.55f);
      float y = base + h * std::pow(std::max(sn, 0.f), 0.5f);
      if (isOpen && std::abs(c) < 0.6f) y = base + h - s.openDepth;
      r.push_back({x, y, z});
    }
    rings.push_back(std::move(r));
  }
  const Vec3 toeCap = s.toeCap ? Shade(look.accent, style == 1 ? -0.35f : -0.05f) : main;
  kit::Loft(
      m, rings,
      [&](int i, int j) {
        const float t = static_cast<float>(i) / (kRings - 1);
        const int mid = kPoints / 2;
        if ((open[static_cast<std::size_t>(i)] || open[static_cast<std::size_t>(i) + 1]) &&
            j >= mid - 2 && j <= mid)
          return inside;
        if (s.toeCap && t < 0.12f) return Rgba(toeCap);
        if (s.stripe && t > 0.35f && t < 0.72f && (j == 1 || j == kPoints - 3))
          return Rgba(look.accent);
        if (t > 0.9f && s.stripe) return Rgba(look.accent);  // heel tab
        // Sides a shade darker than the top, so the shape reads under flat light.
        return Rgba(j == 0 || j == kPoints - 2 ? Shade(main, -0.1f) : main);
      },
      true, true, Rgba(toeCap), Rgba(main));
  // Laces across the tongue.
  for (int k = 0; k < s.laces; ++k) {
    const float t =
        Lerp(s.lacesFrom, s.lacesTo, s.laces > 1 ? static_cast<float>(k) / (s.laces - 1) : 0.f);
    const float t2 = t + 0.02f;
    const float y = base + Table(s.height, t), y2 = base + Table(s.height, t2);
    const float z = -s.length * 0.5f + s.length * t;
    const float slope = std::atan2(y2 - y, s.length * 0.02f);
    const float w = Table(s.width, t) * 1.1f;
    kit::Add(m, mk::Box({w, 0.006f, 0.009f}),
             mk::TRS({0.f, y + 0.002f, z}, glm::angleAxis(-slope, Vec3(1.f, 0.f, 0.f))),
             style == 2 ? Shade4(main, -0.5f) : Rgba(Shade(look.accent, 0.3f)));
  }
  return m;
}

// A pump on a stiletto: the sole arches up to the heel, the upper is a low shell round the toe
// and the heel, open over the instep.
Mesh HighHeel(const ProductLook& look) {
  const float len = 0.25f;
  const std::vector<Vec2> width{{0.f, 0.01f},  {0.06f, 0.028f}, {0.2f, 0.038f},  {0.35f, 0.037f},
                                {0.6f, 0.03f}, {0.85f, 0.03f},  {0.96f, 0.026f}, {1.f, 0.012f}};
  const std::vector<Vec2> height{{0.f, 0.012f}, {0.08f, 0.03f},  {0.25f, 0.04f}, {0.36f, 0.045f},
                                 {0.6f, 0.04f}, {0.85f, 0.045f}, {1.f, 0.05f}};
  const float heelTop = 0.075f, soleT = 0.006f;
  auto lift = [&](float t) {
    const float u = std::clamp((t - 0.33f) / 0.5f, 0.f, 1.f);
    return heelTop * u * u * (3.f - 2.f * u);
  };
  const Vec3 main = look.main;
  Mesh m;
  const int kRings = 11, kPoints = 8;
  std::vector<Ring> sole, upper;
  std::vector<bool> open;
  for (int i = 0; i < kRings; ++i) {
    const float t = 0.015f + 0.975f * static_cast<float>(i) / (kRings - 1);
    const float z = -len * 0.5f + len * t, w = Table(width, t), y = lift(t);
    sole.push_back({{w, y, z}, {w, y + soleT, z}, {-w, y + soleT, z}, {-w, y, z}});
    const float h = Table(height, t), base = y + soleT;
    const bool isOpen = t > 0.36f && t < 0.92f;
    open.push_back(isOpen);
    Ring r;
    for (int j = 0; j < kPoints; ++j) {
      const float a = kPi * static_cast<float>(j) / (kPoints - 1);
      const float c = std::cos(a), sn = std::max(std::sin(a), 0.f);
      const float x = (w - 0.002f) * (c >= 0.f ? 1.f : -1.f) * std::pow(std::abs(c), 0.55f);
      float yy = base + h * std::pow(sn, 0.5f);
      if (isOpen && std::abs(c) < 0.8f) yy = base + 0.004f;
      r.push_back({x, yy, z});
    }
    upper.push_back(std::move(r));
  }
  kit::Loft(m, sole, kit::Solid(Rgba(look.accent)), true, true, Rgba(look.accent),
            Rgba(look.accent));
  const Vec4 lining = Shade4(main, 0.45f);
  kit::Loft(
      m, upper,
      [&](int i, int j) {
        if ((open[static_cast<std::size_t>(i)] || open[static_cast<std::size_t>(i) + 1]) &&
            j >= 1 && j <= 5)
          return lining;
        return Rgba(j == 0 || j == kPoints - 2 ? Shade(main, -0.12f) : main);
      },
      true, true, Rgba(main), Rgba(main));
  // The stiletto, under the back of the heel.
  const float hz = len * 0.5f - 0.026f;
  kit::Add(m, mk::Cone(0.006f, 0.013f, heelTop, 6), mk::TRS({0.f, heelTop * 0.5f, hz}),
           Rgba(Shade(look.accent, -0.2f)));
  return m;
}

Mesh ShoePair(const ProductLook& look) {
  const int style = look.style % 4;
  const Mesh one = style == 3 ? HighHeel(look) : Shoe(look, style);
  Mesh m;
  m.Append(one, mk::TRS({-0.058f, 0.f, 0.012f}, glm::angleAxis(0.06f, eng::kUp)));
  m.Append(one, mk::TRS({0.058f, 0.f, -0.012f}, glm::angleAxis(-0.06f, eng::kUp)));
  return m;
}

// ---- Socks ------------------------------------------------------------------------------

// One sock standing in the XY plane: the leg up, the foot along -X, flat across Z. Leg heights
// leave a hand's room under the shelf above on every rack that takes socks.
Mesh Sock(const ProductLook& look, int style) {
  const float legTop = style == 0 ? 0.12f : style == 3 ? 0.255f : 0.2f;
  const float a = 0.038f;  // half-width in the sock's plane
  const float b = 0.011f;  // half-thickness
  const float bend = 0.045f;
  std::vector<Vec3> path;
  std::vector<Vec2> rad;
  std::vector<int> zone;  // 0 main, 1 cuff, 2 heel, 3 toe, 4 stripe
  const float legX = 0.06f, footY = a;
  // The leg, from the cuff down.
  const int legRings = style == 2 ? 9 : style == 3 ? 7 : 5;
  const float legBottom = footY + bend;
  for (int i = 0; i < legRings; ++i) {
    const float y = Lerp(legTop, legBottom, static_cast<float>(i) / (legRings - 1));
    path.push_back({legX, y, 0.f});
    rad.push_back({b, i == 0 ? a * 1.04f : a});
    int z = 0;
    if (i == 0 || (i == 1 && style == 2))
      z = 1;
    else if ((style == 2 && i < legRings - 1 && i % 2 == 1) ||
             (style == 3 && i == 2))  // stripes; a band under the knee-high's cuff
      z = 4;
    zone.push_back(z);
  }
  // The heel: a quarter turn.
  for (int i = 1; i <= 3; ++i) {
    const float ang = 0.5f * kPi * static_cast<float>(i) / 4.f;
    path.push_back({legX - bend + bend * std::cos(ang), footY + bend - bend * std::sin(ang), 0.f});
    // The heel bulges a little at the back.
    rad.push_back({b * 1.1f, a * (i == 2 ? 1.12f : 1.05f)});
    zone.push_back(2);
  }
  // The foot, and a toe that rounds off.
  const float toeX = legX - bend - 0.13f;
  for (float u : {0.f, 0.5f, 0.85f}) {
    path.push_back({Lerp(legX - bend, toeX, u), footY, 0.f});
    rad.push_back({b, a});
    zone.push_back(u > 0.8f ? 3 : 0);
  }
  for (float k : {0.85f, 0.55f, 0.15f}) {
    path.push_back({toeX - a * 0.9f * std::sqrt(1.f - k * k), footY, 0.f});
    rad.push_back({b * std::max(k, 0.4f), a * k});
    zone.push_back(3);
  }
  const Vec3 main = look.main, acc = look.accent;
  Mesh m;
  // Twelve sides: four faces across each broad side of the sock, shaded in turn down the leg,
  // read as the knit's ribs from the aisle.
  constexpr int kSides = 12;
  kit::Tube(
      m, path, rad, Vec3(0.f, 0.f, 1.f), kSides,
      [&](int i, int j) {
        const int zn =
            zone[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(zone.size()) - 1))];
        // The sock's narrow sides, a shade darker.
        const bool edge = j == 2 || j == 3 || j == 8 || j == 9;
        Vec3 c = main;
        if (zn == 1)
          c = (i % 2 == 0) ? acc : Shade(acc, -0.12f);
        else if (zn == 2 || zn == 3 || zn == 4)
          c = acc;
        if (i < legRings - 1 && !edge && j % 2 == 1) c = Shade(c, c == main ? -0.24f : -0.16f);
        return Rgba(edge ? Shade(c, -0.12f) : c);
      },
      false, false);
  // The cuff's opening, and the closed toe.
  kit::Add(m, mk::Cylinder(1.f, 0.004f, 10),
           mk::TRS({legX, legTop - 0.001f, 0.f}, eng::Identity(), {a * 0.96f, 1.f, b * 0.9f}),
           Shade4(acc, -0.55f));
  return m;
}

Mesh SockPair(const ProductLook& look) {
  const int style = look.style % 4;
  const Mesh one = Sock(look, style);
  Mesh m;
  // The back sock peeks out above and to the side, so the pair reads as two.
  m.Append(one, mk::TRS({0.03f, 0.f, 0.014f}));
  m.Append(one, mk::TRS({-0.006f, 0.f, -0.012f}));
  // A paper band holds the pair together at the ankle.
  const float bandY = style == 0 ? 0.085f : style == 3 ? 0.15f : 0.13f;
  kit::Add(m, mk::Box({0.11f, 0.035f, 0.058f}), mk::TRS({0.072f, bandY, 0.001f}),
           Rgba({0.97f, 0.94f, 0.86f}));
  kit::Add(m, mk::Box({0.112f, 0.008f, 0.06f}), mk::TRS({0.072f, bandY, 0.001f}),
           Rgba(Shade(look.accent, -0.2f)));
  return m;
}

// ---- Flip-flops ---------------------------------------------------------------------------

// Styles: 0 a plain foam sole, 1 a surf sole with a contrasting layer under it, 2 a platform.
Mesh Flipflop(const ProductLook& look, bool left, int style) {
  const float len = 0.25f;
  const std::vector<Vec2> width{{0.f, 0.018f},   {0.06f, 0.036f}, {0.2f, 0.047f},  {0.32f, 0.047f},
                                {0.55f, 0.037f}, {0.8f, 0.04f},   {0.95f, 0.034f}, {1.f, 0.014f}};
  const std::vector<Vec2> foot = Footprint(len, width, 8);
  Mesh m;
  float top = 0.012f;
  if (style == 1) {
    Slab(m, foot, 0.f, 0.007f, Rgba(look.accent));
    Slab(m, foot, 0.007f, 0.016f, Rgba(look.main));
    top = 0.016f;
  } else if (style == 2) {
    Slab(m, foot, 0.f, 0.014f, Rgba(look.main));
    Slab(m, foot, 0.014f, 0.02f, Rgba(Shade(look.main, 0.45f)));
    Slab(m, foot, 0.02f, 0.034f, Rgba(look.main));
    top = 0.034f;
  } else {
    Slab(m, foot, 0.f, top, Rgba(look.main));
  }
  // A lighter footbed on top.
  std::vector<Vec2> bed;
  bed.reserve(foot.size());
  for (const Vec2& p : foot) bed.push_back(p * 0.93f);
  Slab(m, bed, top, top + 0.004f, Rgba(Shade(look.main, 0.3f)));
  const float up = top - 0.012f;  // the straps ride on the sole
  // The Y strap: a post between the toes, two straps to the sides of the arch.
  const float side = left ? -1.f : 1.f;
  const Vec3 post{0.006f * side, 0.032f + up, -0.068f};
  for (float sx : {-1.f, 1.f}) {
    const float w = Table(width, 0.58f) * 0.95f;
    std::vector<Vec3> path{post,
                           {post.x + sx * 0.016f, 0.036f + up, -0.05f},
                           {post.x + sx * 0.03f, 0.032f + up, -0.025f},
                           {sx * w * 0.98f, 0.022f + up, 0.0f},
                           {sx * w, 0.014f + up, 0.012f}};
    const float strap = style == 1 ? 0.0095f : 0.0075f;
    const Vec4 strapColor = style == 1 ? Rgba(Shade(look.accent, 0.15f)) : Rgba(look.accent);
    kit::Tube(m, path, {{strap, 0.0035f}}, Vec3(0.f, 1.f, 0.f), 4, kit::Solid(strapColor), false,
              true);
  }
  kit::Add(m, mk::Cylinder(0.007f, 0.016f, 6), mk::TRS({post.x, 0.026f + up, post.z}),
           Rgba(Shade(look.accent, -0.15f)));
  return m;
}

// The pair leans back on two slim struts, toes up, so the soles and straps face the customer on
// any shelf, even one above the eyes.
Mesh FlipflopPair(const ProductLook& look) {
  Mesh flat;
  const int style = look.style % 3;
  flat.Append(Flipflop(look, true, style),
              mk::TRS({-0.052f, 0.f, 0.008f}, glm::angleAxis(0.08f, eng::kUp)));
  flat.Append(Flipflop(look, false, style),
              mk::TRS({0.052f, 0.f, -0.008f}, glm::angleAxis(-0.08f, eng::kUp)));
  const float tilt = glm::radians(55.f), len = 0.25f;
  const float sa = std::sin(tilt), ca = std::cos(tilt);
  Mesh m;
  m.Append(flat, mk::TRS({0.f, len * 0.5f * sa, 0.f},
                         glm::angleAxis(-tilt, eng::kRight) * glm::angleAxis(kPi, eng::kUp)));
  // A slim strut behind each sole, from the floor at the back to the sole's underside (the
  // line from the front foot to the top of the back), holds it up; the soles hide it from the
  // front.
  const float z0 = -len * 0.5f * ca + 0.015f, z1 = len * 0.5f * ca, yTop = len * sa - 0.02f;
  auto under = [&](float y) { return Vec2(y, z0 + (z1 - z0) * y / yTop); };
  const std::vector<Vec2> strut{{0.f, z1 - 0.026f}, {0.f, z1}, under(0.13f), under(0.1f)};
  const Mesh leg = mk::Extrude(strut, 0.012f, mk::Axis::X);
  for (float x : {-0.045f, 0.045f})
    kit::Add(m, leg, mk::TRS({x, 0.f, 0.f}), Rgba(Shade(look.main, -0.45f)));
  return m;
}

// ---- Hats ---------------------------------------------------------------------------------

void LatheInto(Mesh& m, const std::vector<Vec2>& profile, int seg, const Vec4& c, const Vec3& scale,
               bool capBottom = false, bool capTop = false) {
  kit::Add(m, mk::Lathe(profile, seg, capBottom, capTop),
           mk::TRS(Vec3(0.f), eng::Identity(), scale), c);
}

Mesh Hat(const ProductLook& look) {
  const Vec3 main = look.main, acc = look.accent;
  Mesh m;
  switch (look.style % 3) {
    case 1: {  // bucket hat: a rounded crown and a wide sloping brim, stitched rings
      LatheInto(m, {{0.15f, 0.002f}, {0.125f, 0.016f}, {0.083f, 0.036f}}, 16, Rgba(main),
                Vec3(1.f));
      LatheInto(m, {{0.083f, 0.03f}, {0.125f, 0.01f}, {0.15f, -0.002f}}, 16, Shade4(main, -0.3f),
                Vec3(1.f));
      LatheInto(m, {{0.15f, -0.002f}, {0.151f, 0.002f}}, 16, Shade4(main, -0.15f), Vec3(1.f));
      LatheInto(
          m, {{0.083f, 0.034f}, {0.079f, 0.085f}, {0.07f, 0.11f}, {0.045f, 0.122f}, {0.f, 0.125f}},
          16, Rgba(main), Vec3(1.f));
      LatheInto(m, {{0.0835f, 0.036f}, {0.0815f, 0.055f}}, 16, Rgba(acc), Vec3(1.01f));
      LatheInto(m, {{0.135f, 0.0095f}, {0.1345f, 0.0125f}}, 16, Rgba(Shade(acc, -0.1f)), Vec3(1.f));
      break;
    }
    case 2: {  // fedora: a flat brim turned up a little, a creased crown, a band
      const Vec3 oval{1.f, 1.f, 1.12f};
      LatheInto(m, {{0.148f, 0.014f}, {0.125f, 0.006f}, {0.085f, 0.005f}}, 16, Rgba(main), oval);
      LatheInto(m, {{0.085f, 0.f}, {0.125f, 0.001f}, {0.148f, 0.01f}}, 16, Shade4(main, -0.3f),
                oval);
      LatheInto(m,
                {{0.085f, 0.005f},
                 {0.082f, 0.06f},
                 {0.072f, 0.118f},
                 {0.05f, 0.122f},
                 {0.03f, 0.105f},
                 {0.f, 0.1f}},
                14, Rgba(main), oval);
      LatheInto(m, {{0.0862f, 0.006f}, {0.0845f, 0.032f}}, 14, Rgba(acc), oval);
      break;
    }
    default: {  // cap: a six-panel dome, a button, a curved visor
      const Vec3 oval{1.f, 1.f, 1.08f};
      std::vector<Vec2> dome;
      for (int i = 0; i <= 6; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / 6.f;
        dome.push_back({0.094f * std::cos(a), 0.098f * std::sin(a)});
      }
      dome.back().x = 0.f;
      LatheInto(m, dome, 12, Rgba(main), oval, true, false);
      // Seams between the panels: thin ribs from the rim to the button.
      for (int k = 0; k < 6; ++k) {
        std::vector<Vec3> rib;
        const float yaw = kPi / 3.f * static_cast<float>(k) + kPi / 6.f;
        for (int i = 1; i <= 5; ++i) {
          const float a = 0.5f * kPi * static_cast<float>(i) / 6.f;
          const float r = 0.0952f * std::cos(a);
          rib.push_back({r * std::sin(yaw), 0.0995f * std::sin(a), -r * std::cos(yaw) * oval.z});
        }
        kit::Tube(m, rib, {{0.0016f, 0.0016f}}, Vec3(0.f, 1.f, 0.f), 3,
                  kit::Solid(Shade4(main, -0.25f)), false, false);
      }
      kit::Add(m, mk::Sphere(0.011f, 8, 4),
               mk::TRS({0.f, 0.098f, 0.f}, eng::Identity(), {1.f, 0.5f, 1.f}), Rgba(acc));
      // The visor: a curved half-disc in front, bent down at its sides.
      const int kV = 9;
      std::vector<Ring> rings;
      for (int i = 0; i < kV; ++i) {
        const float u = static_cast<float>(i) / (kV - 1);
        const float ang = Lerp(-0.5f * kPi, 0.5f * kPi, u);
        const float inner = 0.088f, outer = 0.088f + 0.085f * std::cos(ang * 0.95f);
        const float x0 = inner * std::sin(ang), z0 = -inner * std::cos(ang) * oval.z;
        const float x1 = std::sin(ang) * (0.088f + 0.02f * std::cos(ang)),
                    z1 = z0 - (outer - inner) * 1.05f;
        const float drop = 0.012f * std::sin(ang) * std::sin(ang);
        const float y0 = 0.012f - drop * 0.3f, y1 = 0.006f - drop;
        const float th = 0.005f;
        rings.push_back({{x0, y0, z0}, {x1, y1, z1}, {x1, y1 + th, z1}, {x0, y0 + th, z0}});
      }
      kit::Loft(
          m, rings,
          [&](int, int j) {
            return j == 0 ? Shade4(acc, -0.35f) : (j == 2 ? Rgba(acc) : Shade4(acc, -0.1f));
          },
          true, true, Rgba(acc), Rgba(acc));
      // A strip along the rim where the visor meets the crown.
      LatheInto(m, {{0.0945f, 0.f}, {0.0948f, 0.012f}}, 12, Shade4(main, -0.15f), oval);
      break;
    }
  }
  return m;
}

// ---- Glasses ------------------------------------------------------------------------------

// A lens outline (x, y) around its centre, for the viewer's left lens (x < 0 side faces out).
std::vector<Vec2> LensOutline(int style, int n) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    const float t = 2.f * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float c = std::cos(t), s = std::sin(t);
    switch (style) {
      case 1:  // round
        p.push_back({0.023f * c, 0.022f * s});
        break;
      case 2: {  // aviator: a drop that hangs towards the outside
        const float lower = s < 0.f ? 1.f + 0.35f * (-s) * (0.5f - 0.5f * c) : 1.f;
        p.push_back(
            {0.027f * c * (s < 0.f ? 1.f - 0.12f * (-s) : 1.f), 0.02f * s * lower + 0.002f});
        break;
      }
      default: {  // wide, slightly trapezoid frames
        const float x = 0.027f * (c >= 0.f ? 1.f : -1.f) * std::pow(std::abs(c), 0.45f);
        const float y = 0.019f * (s >= 0.f ? 1.f : -1.f) * std::pow(std::abs(s), 0.5f);
        p.push_back({x * (y < 0.f ? 0.9f : 1.f), y});
        break;
      }
    }
  }
  return p;
}

// Styles: 0 wide sunglasses, 1 round clear glasses, 2 aviator sunglasses, 3 round sunglasses.
Mesh Glasses(const ProductLook& look) {
  const bool sun = look.style % 4 != 1;
  const int style = look.style % 4 == 3 ? 1 : look.style % 4;
  const Vec3 frame = look.main;
  // Sunglasses darken the accent into a tinted lens; clear glasses keep a pale glassy tint.
  const Vec3 lens =
      sun ? Shade(look.accent, -0.72f) : glm::mix(look.accent, Vec3(0.86f, 0.94f, 0.98f), 0.8f);
  const float thick = style == 2 ? 0.0026f : 0.0036f;
  const float cx = 0.034f, cy = 0.026f, fz = -0.018f;
  Mesh m;
  for (float side : {-1.f, 1.f}) {
    std::vector<Vec2> outline = LensOutline(style, 12);
    if (side > 0.f) {
      for (Vec2& q : outline) q.x = -q.x;
      std::reverse(outline.begin(), outline.end());
    }
    std::vector<Vec3> ring;
    ring.reserve(outline.size());
    for (const Vec2& q : outline) ring.push_back({side * cx + q.x, cy + q.y, fz});
    kit::Tube(m, ring, {{thick, thick * 1.3f}}, Vec3(0.f, 0.f, 1.f), 4, kit::Solid(Rgba(frame)),
              true, false);
    Mesh glass = mk::Extrude(outline, 0.002f, mk::Axis::Z);
    kit::Add(m, glass, mk::TRS({side * cx, cy, fz}), Rgba(lens));
    // A glint across the lens.
    kit::Add(m, mk::Box({0.004f, 0.02f, 0.0008f}),
             mk::TRS({side * cx - 0.008f, cy + 0.004f, fz - 0.0012f},
                     glm::angleAxis(-0.6f, Vec3(0.f, 0.f, 1.f))),
             Rgba(sun ? Shade(lens, 0.35f) : Vec3(1.f)));
    // The hinge block and the folded arm behind the lenses.
    const float hx = side * (cx + 0.028f);
    const float hy = cy + (style == 1 ? 0.004f : 0.012f);
    kit::Add(m, mk::Box({0.007f, 0.007f, 0.01f}), mk::TRS({hx, hy, fz + 0.004f}), Rgba(frame));
    const float armY = side < 0.f ? hy : hy - 0.007f;
    const float armZ = side < 0.f ? 0.004f : 0.011f;
    const float armLen = 0.112f;
    kit::Add(m, mk::Box({0.004f, 0.005f, std::abs(armZ - fz)}),
             mk::TRS({hx, armY, (armZ + fz) * 0.5f + 0.002f}), Rgba(frame));
    // The arm runs across to the other side and bends down at its tip.
    const float x0 = hx, x1 = hx - side * armLen;
    kit::Add(m, mk::Box({armLen, 0.005f, 0.0035f}), mk::TRS({(x0 + x1) * 0.5f, armY, armZ}),
             Rgba(frame));
    kit::Add(m, mk::Box({0.022f, 0.006f, 0.004f}),
             mk::TRS({x1 + side * 0.008f, armY - 0.007f, armZ},
                     glm::angleAxis(side * 0.7f, Vec3(0.f, 0.f, 1.f))),
             Rgba(Shade(frame, -0.3f)));
  }
  // The bridge, arched over the nose, and the nose pads.
  std::vector<Vec3> bridge;
  for (int i = 0; i <= 4; ++i) {
    const float u = static_cast<float>(i) / 4.f;
    bridge.push_back({Lerp(-0.011f, 0.011f, u), cy + 0.008f + 0.005f * std::sin(u * kPi), fz});
  }
  kit::Tube(m, bridge, {{thick * 0.9f, thick * 1.2f}}, Vec3(0.f, 0.f, 1.f), 4,
            kit::Solid(Rgba(frame)), false, true);
  if (style == 2) {  // the aviator's top bar
    kit::Add(m, mk::Box({0.026f, 0.0018f, 0.002f}), mk::TRS({0.f, cy + 0.019f, fz}), Rgba(frame));
  }
  // Sit the lowest point on the floor.
  m.RecalculateBounds();
  Mesh out;
  out.Append(m, mk::TRS({0.f, -m.bounds.min.y, 0.f}));
  return out;
}

// Anything the catalogue does not know: a plain parcel, so the shelf still shows something.
Mesh Parcel(const ProductLook& look) {
  Mesh m;
  kit::Add(m, mk::BevelBox({0.2f, 0.12f, 0.16f}, 0.01f), mk::TRS({0.f, 0.06f, 0.f}),
           Rgba(look.main));
  kit::Add(m, mk::Box({0.204f, 0.02f, 0.164f}), mk::TRS({0.f, 0.06f, 0.f}), Rgba(look.accent));
  return m;
}

Mesh Build(const ProductLook& look) {
  if (look.kind == "Shoe") return ShoePair(look);
  if (look.kind == "Sock") return SockPair(look);
  if (look.kind == "Flipflop") return FlipflopPair(look);
  if (look.kind == "Hat") return Hat(look);
  if (look.kind == "Glasses") return Glasses(look);
  return Parcel(look);
}

}  // namespace

int ProductStyleCount(const std::string& kind) {
  if (kind == "Shoe" || kind == "Sock" || kind == "Glasses") return 4;
  if (kind == "Hat" || kind == "Flipflop") return 3;
  return 0;
}

ProductLook SaneLook(const ProductLook& look) {
  auto color = [](Vec3 c) {
    for (int i = 0; i < 3; ++i) c[i] = std::isfinite(c[i]) ? std::clamp(c[i], 0.f, 1.f) : 0.5f;
    return c;
  };
  ProductLook l = look;
  const int styles = std::max(ProductStyleCount(look.kind), 1);
  l.style = ((look.style % styles) + styles) % styles;
  l.main = color(look.main);
  l.accent = color(look.accent);
  return l;
}

std::shared_ptr<const eng::Mesh> ProductMesh(const ProductLook& look) {
  // Every rack of the same product shares one mesh, so the renderer uploads it once.
  using Key = std::tuple<std::string, int, float, float, float, float, float, float>;
  static std::map<Key, std::shared_ptr<const eng::Mesh>> cache;
  const ProductLook l = SaneLook(look);
  const Key key{l.kind, l.style, l.main.r, l.main.g, l.main.b, l.accent.r, l.accent.g, l.accent.b};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  Mesh built = Build(SaneLook(look));
  built.RecalculateBounds();
  // Whatever hangs lowest (a cap's visor, a glasses arm) rests on the shelf, and the whole
  // thing is centred on its place.
  const Vec3 c = built.bounds.center();
  Mesh m;
  m.Append(built, mk::TRS({-c.x, -built.bounds.min.y, -c.z}));
  auto mesh = std::make_shared<const eng::Mesh>(std::move(m));
  cache.emplace(key, mesh);
  return mesh;
}

std::shared_ptr<const eng::Mesh> TicketMesh() {
  static const std::shared_ptr<const eng::Mesh> mesh = [] {
    Mesh m;
    const float w = kTicketWidth, h = kTicketHeight;
    // A coloured backing card, a cream face in front of it, a band along the top.
    kit::Add(m, mk::BevelBox({w, h, 0.004f}, 0.0015f), mk::TRS({0.f, 0.f, 0.001f}),
             Rgba({0.93f, 0.45f, 0.34f}));
    kit::Add(m, mk::Box({w - 0.008f, h - 0.008f, 0.002f}), mk::TRS({0.f, 0.f, -0.0015f}),
             Rgba({1.f, 0.97f, 0.84f}));
    kit::Add(m, mk::Box({w - 0.008f, 0.008f, 0.0022f}), mk::TRS({0.f, h * 0.5f - 0.008f, -0.0016f}),
             Rgba({0.95f, 0.72f, 0.3f}));
    return std::make_shared<const eng::Mesh>(std::move(m));
  }();
  return mesh;
}

}  // namespace content::models
