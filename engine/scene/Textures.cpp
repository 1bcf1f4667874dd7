/*
 * Paints square pictures from formulas, without image files. Each public function hands Make a
 * function of the pixel position, and Make calls it for the pixels row by row and stores the
 * clamped result through Put. Irregularities come from Hash by way of Rand01, ValueNoise and Fbm,
 * with no stored state, so the same arguments give the same picture.
 */
#include "engine/scene/Textures.h"

#include <algorithm>
#include <cmath>

namespace eng::Textures {

namespace {

constexpr float kPi = 3.14159265358979f;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
// ends possible.
float Rand01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return static_cast<float>(Hash(x, y, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Value noise on a grid of cx by cy cells that wraps, so the picture tiles; u, v in [0, 1).
float ValueNoise(float u, float v, int cx, int cy, std::uint32_t seed) {
  cx = std::max(cx, 1);
  cy = std::max(cy, 1);
  const float x = u * static_cast<float>(cx), y = v * static_cast<float>(cy);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) {
    // Wraps the grid index: with cx = 4, index 4 becomes 0 and -1 becomes 3. The right edge thus
    // blends towards the values of the left edge.
    const auto wi = static_cast<std::uint32_t>(((i % cx) + cx) % cx);
    const auto wj = static_cast<std::uint32_t>(((j % cy) + cy) % cy);
    return Rand01(wi, wj, seed);
  };
  // Smoothstep weights have no slope at 0 and 1, so the cell borders do not show as creases.
  const float sx = fx * fx * (3.f - 2.f * fx), sy = fy * fy * (3.f - 2.f * fy);
  const float a = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
  const float b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
  return glm::mix(a, b, sy);
}

// Two octaves, centred on 0, roughly -0.5 to 0.5. Fewer cells along one axis stretch the grain.
float Fbm(float u, float v, int cx, int cy, std::uint32_t seed) {
  // The weights add up to 1, so subtracting 0.5 centres the sum. Doubling whole cell counts keeps
  // the second octave wrapping as well.
  return ValueNoise(u, v, cx, cy, seed) * 0.65f +
         ValueNoise(u, v, cx * 2, cy * 2, seed + 17u) * 0.35f - 0.5f;
}
float Fbm(float u, float v, int cells, std::uint32_t seed) { return Fbm(u, v, cells, cells, seed); }

void Put(Picture& p, int x, int y, const Vec4& c) {
  std::uint8_t* px = p.at(x, y);
  for (int i = 0; i < 4; ++i)
    px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.f, 1.f) * 255.f));
}

template <class F>
Picture Make(int size, F&& f) {
  // Coordinates are taken at pixel centres: size 4 gives 0.125, 0.375, 0.625 and 0.875, so u and v
  // stay inside 0 to 1.
  size = std::max(size, 1);
  Picture p(size, size);
  const float inv = 1.f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      Put(p, x, y,
          f(x, y, (static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv));
  return p;
}

// Scales the colour but leaves alpha alone; results above 1 are cut off later in Put.
Vec4 Shade(const Vec4& c, float k) { return {Vec3(c) * k, c.a}; }

}  // namespace

Picture Solid(int size, const Vec4& color) {
  return Make(size, [&](int, int, float, float) { return color; });
}

Picture Stripes(int size, const Vec4& a, const Vec4& b, int count, bool vertical) {
  count = std::max(count, 1);
  return Make(size, [&](int, int, float u, float v) {
    // `count` is the number of a-and-b pairs: with 2, the colour changes at every quarter of the
    // picture.
    const float t = (vertical ? u : v) * static_cast<float>(count);
    return t - std::floor(t) < 0.5f ? a : b;
  });
}

Picture Checks(int size, const Vec4& a, const Vec4& b, int cells) {
  cells = std::max(cells, 1);
  return Make(size, [&](int, int, float u, float v) {
    // An even number of cells is needed for a seamless repeat; with an odd one the first and last
    // cell of a row have the same colour.
    const int i = static_cast<int>(u * static_cast<float>(cells)),
              j = static_cast<int>(v * static_cast<float>(cells));
    return ((i + j) & 1) ? b : a;
  });
}

Picture Noise(int size, const Vec4& base, float amount, int cells, std::uint32_t seed) {
  return Make(size, [&](int, int, float u, float v) {
    Vec4 c = base;
    // Separate seeds let the channels drift apart, so the hue varies and not just the brightness.
    // Doubling the noise makes `amount` roughly the largest change either way.
    for (int ch = 0; ch < 3; ++ch)
      c[ch] += Fbm(u, v, cells, seed + static_cast<std::uint32_t>(ch) * 101u) * 2.f * amount;
    return c;
  });
}

Picture Wood(int size, const Vec4& light, const Vec4& dark, int planks, std::uint32_t seed) {
  planks = std::max(planks, 1);
  return Make(size, [&](int, int, float u, float v) {
    const float pv = v * static_cast<float>(planks);
    const int plank = static_cast<int>(pv);
    const float inPlank = pv - static_cast<float>(plank);
    // A seed of its own gives each plank different grain, so the pattern does not continue across
    // a joint.
    const auto ps = seed + static_cast<std::uint32_t>(plank) * 7919u;
    // Grain: fine lines along the plank, gently bent by stretched noise, different per plank.
    const float warp = Fbm(u, v, 3, 6, ps);
    const float lines =
        std::sin((inPlank * 16.f + warp * 3.f + Rand01(plank, 0, seed) * 6.f) * kPi);
    const float streaks = Fbm(u, v, 2, 48, ps + 3u);
    // Cubing keeps the sign but flattens the middle of the wave, which leaves narrow light and
    // dark lines.
    float t = 0.6f + 0.18f * lines * lines * lines + streaks * 0.5f;
    t = std::clamp(t, 0.f, 1.f);
    Vec4 c = glm::mix(dark, light, t);
    c = Shade(c, 0.92f + 0.16f * Rand01(plank, 1, seed));  // planks differ a little
    // Distance to the nearer plank border in pixels. At size 256 with 4 planks, a plank is 64
    // pixels high and its outer rows lie at 0.5, so one row on either side turns dark.
    const float edge =
        std::min(inPlank, 1.f - inPlank) * static_cast<float>(size) / static_cast<float>(planks);
    if (edge < 1.f) c = Shade(dark, 0.7f);  // the joint
    return c;
  });
}

Picture Cardboard(int size, const Vec4& color, std::uint32_t seed) {
  return Make(size, [&](int, int, float u, float v) {
    // Few cells along v and many along u stretch the fibres in the v direction, the way the ribs
    // run.
    const float fibres = Fbm(u, v, 16, 3, seed) * 0.10f + Fbm(u, v, 32, seed + 5u) * 0.06f;
    // A whole number of waves, 24, fits the width, so the ribs join up when the picture repeats.
    const float ribs = 0.03f * std::sin(u * kPi * 2.f * 24.f);
    return Shade(color, 1.f + fibres + ribs);
  });
}

Picture Tiles(int size, const Vec4& tile, const Vec4& groutColor, int tilesPerSide, int grout,
              std::uint32_t seed) {
  tilesPerSide = std::max(tilesPerSide, 1);
  // At least one pixel, since the modulo and divisions below would otherwise divide by zero when
  // there are more tiles than pixels.
  const int cell = std::max(size / tilesPerSide, 1);
  return Make(size, [&](int x, int y, float u, float v) {
    const int cx = x % cell, cy = y % cell;
    const int half = grout / 2;
    // The joint is shared between neighbours: a grout of 3 takes 2 pixels at the start of a tile
    // and 1 at its end.
    if (cx < grout - half || cx >= cell - half || cy < grout - half || cy >= cell - half)
      return groutColor;
    const auto ti = static_cast<std::uint32_t>(x / cell), tj = static_cast<std::uint32_t>(y / cell);
    return Shade(tile, 0.95f + 0.08f * Rand01(ti, tj, seed) + Fbm(u, v, 8, seed + 9u) * 0.05f);
  });
}

Picture Fabric(int size, const Vec4& color, int threads, std::uint32_t seed) {
  threads = std::max(threads, 1);
  return Make(size, [&](int, int, float u, float v) {
    const float n = static_cast<float>(threads);
    const float fu = u * n - std::floor(u * n), fv = v * n - std::floor(v * n);
    // Plain weave: in alternate cells the warp or the weft lies on top, each thread rounded.
    const int cu = static_cast<int>(u * n), cv = static_cast<int>(v * n);
    // The sine is 0 at a thread's edges and 1 along its middle. Odd cells are rounded across u and
    // even ones across v, which makes the threads seem to pass over and under.
    const float top = ((cu + cv) & 1) ? std::sin(fu * kPi) : std::sin(fv * kPi);
    return Shade(color, 0.84f + 0.16f * top + Fbm(u, v, 16, seed) * 0.08f);
  });
}

}  // namespace eng::Textures
