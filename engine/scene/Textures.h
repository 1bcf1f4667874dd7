#pragma once
// Textures made in code: the game ships no image files. Each returns a square, seamlessly
// tiling picture of `size` pixels; colours are sRGB, 0 to 1. The same arguments give the same
// picture.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Picture.h"

namespace eng::Textures {

Picture Solid(int size, const Vec4& color);
// `count` pairs of bands; vertical bands when `vertical`, else horizontal.
Picture Stripes(int size, const Vec4& a, const Vec4& b, int count = 4, bool vertical = true);
Picture Checks(int size, const Vec4& a, const Vec4& b, int cells = 8);
// Smooth value noise around `base`, each channel moved by up to `amount`; `cells` sets the grain.
Picture Noise(int size, const Vec4& base, float amount = 0.1f, int cells = 8,
              std::uint32_t seed = 1);
// Planks with grain lines along x.
Picture Wood(int size, const Vec4& light, const Vec4& dark, int planks = 4, std::uint32_t seed = 1);
// Brown board with faint fibres and the fine ribs of corrugation.
Picture Cardboard(int size, const Vec4& color = {0.72f, 0.55f, 0.36f, 1.f}, std::uint32_t seed = 1);
// Square tiles with grout lines of `grout` pixels and a slight shade per tile.
Picture Tiles(int size, const Vec4& tile, const Vec4& groutColor, int tilesPerSide = 4,
              int grout = 2, std::uint32_t seed = 1);
// A woven look: crossing threads with a little noise.
Picture Fabric(int size, const Vec4& color, int threads = 32, std::uint32_t seed = 1);

}  // namespace eng::Textures
