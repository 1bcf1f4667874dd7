#pragma once
// A signed-distance-field atlas of one TrueType font, made with stb_truetype on the CPU, and the
// layout of text lines in it. Distance fields stay sharp when text is magnified.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/TextMesh.h"

namespace eng {

struct GlyphQuad {
  Vec2 p0, p1;    // reader's coordinates (x right, y up), world units
  Vec2 uv0, uv1;  // uv0 at p0's corner (bottom-left)
};

class FontAtlas {
 public:
  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  bool Load(const std::string& ttfPath, std::string* error);

  // Quads of `text` with lines `fontSize` apart, aligned about x = 0 and centred on y = 0.
  // Appends to `out`; returns the extents of the block (min, max) through `lo` and `hi`.
  void Layout(std::string_view utf8, float fontSize, TextAlignment align,
              std::vector<GlyphQuad>& out, Vec2& lo, Vec2& hi) const;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // one byte per texel

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // box from the pen position, pixels at the bake size, y up
    float u0, v0, u1, v1;
    float advance;
    int index;  // the font's glyph index, for kerning
  };
  const Glyph* Find(std::uint32_t cp) const;

  struct Font;
  std::unique_ptr<Font> font_;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  float bakeScale_ = 1.f, lineHeightPx_ = 1.f, ascentPx_ = 0.f, descentPx_ = 0.f;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i);

}  // namespace eng
