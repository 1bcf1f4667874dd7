/*
 * Reads a TrueType font, draws each glyph it covers from a fixed set of code points as a signed
 * distance field, and packs the fields into one single-channel image. Load fills the glyph table,
 * the font metrics and the pixels; Layout then turns UTF-8 text into quads by looking up that
 * table through Find. Metrics stay in pixels at the bake size until Layout scales them to the
 * requested line spacing. Until a Load succeeds, Layout adds no quads and reports zero extents.
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>

#include "engine/scene/TextGlyphs.h"

namespace eng {

namespace {

constexpr float kBakePixels = 44.f;  // glyph height the fields are made at
constexpr int kPadding = 6;          // texels of distance around each glyph
constexpr int kAtlasWidth = 1024;

}  // namespace

// info points into the bytes of ttf, so both live together and ttf must not be resized after
// stbtt_InitFont. Layout still reads kerning through info long after Load has returned.
struct FontAtlas::Font {
  std::vector<unsigned char> ttf;
  stbtt_fontinfo info{};
};

// Defined here, where Font is complete, because the unique_ptr member needs the full type to
// delete it.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

// Needs i < s.size() and moves i by at least one byte, so a loop over it ends. The lead byte gives
// the number of continuation bytes and the mask for its own bits: E2 82 AC has two more bytes and
// mask 0x0F, so cp goes 0x2, 0x82, 0x20AC. A sequence that breaks off leaves i on the byte that
// did not fit, which the next call reads afresh.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  std::uint32_t cp = c & (0x3Fu >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  }
  return cp;
}

// The failure returns come before the first member is changed, so a failed Load keeps the atlas
// that was there.
bool FontAtlas::Load(const std::string& path, std::string* error) {
  auto font = std::make_unique<Font>();
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // ftell gives -1 on failure; that counts as an empty file and is refused below.
    font->ttf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::size_t got =
        font->ttf.empty() ? 0 : std::fread(font->ttf.data(), 1, font->ttf.size(), f);
    std::fclose(f);
    if (got != font->ttf.size() || got == 0) {
      if (error) *error = "cannot read font " + path;
      return false;
    }
  } else {
    if (error) *error = "cannot open font " + path;
    return false;
  }
  if (!stbtt_InitFont(&font->info, font->ttf.data(),
                      stbtt_GetFontOffsetForIndex(font->ttf.data(), 0))) {
    if (error) *error = "not a TrueType font: " + path;
    return false;
  }
  const stbtt_fontinfo& info = font->info;
  // The scale makes ascent minus descent equal kBakePixels. Descent is negative below the
  // baseline: with asc 800, desc -200 and gap 100 the scale is 0.044, giving 35.2, -8.8 and a line
  // height of 48.4.
  bakeScale_ = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascentPx_ = static_cast<float>(asc) * bakeScale_;
  descentPx_ = static_cast<float>(desc) * bakeScale_;
  lineHeightPx_ = static_cast<float>(asc - desc + gap) * bakeScale_;

  struct Baked {
    std::uint32_t cp;
    unsigned char* sdf;
    int w, h, xoff, yoff;
  };
  std::vector<Baked> baked;
  for (const auto& r : kTextGlyphRanges)
    for (std::uint32_t cp = r[0]; cp <= r[1]; ++cp) {
      const int gi = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
      // Index 0 is the font's missing-glyph box. Skipping it lets Find fall back to '?', while a
      // space is kept for its advance.
      if (gi == 0 && cp != ' ') continue;
      Baked b{cp, nullptr, 0, 0, 0, 0};
      // The outline sits at 128 and the value drops by 128/6 per texel outwards, reaching 0 at the
      // edge of the padding. A glyph without ink yields null but is still recorded for its
      // advance.
      b.sdf = stbtt_GetGlyphSDF(&info, bakeScale_, gi, kPadding, 128, 128.f / kPadding, &b.w, &b.h,
                                &b.xoff, &b.yoff);
      int adv = 0, lsb = 0;
      stbtt_GetGlyphHMetrics(&info, gi, &adv, &lsb);
      Glyph g{};
      g.advance = static_cast<float>(adv) * bakeScale_;
      g.index = gi;
      glyphs_[cp] = g;
      baked.push_back(b);
    }
  // Shelf packing, tallest first.
  std::vector<std::size_t> order(baked.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return baked[a].h > baked[b].h; });
  struct Place {
    int x, y;
  };
  std::vector<Place> at(baked.size(), {0, 0});
  int x = 1, y = 1, rowH = 0;
  for (std::size_t i : order) {
    const Baked& b = baked[i];
    if (!b.sdf) continue;
    // One empty texel is kept around each glyph. A glyph 50 wide fits at x = 973 (973 + 50 + 1 =
    // 1024) but starts a new shelf at x = 974.
    if (x + b.w + 1 > kAtlasWidth) {
      x = 1;
      y += rowH + 1;
      rowH = 0;
    }
    at[i] = {x, y};
    x += b.w + 1;
    rowH = std::max(rowH, b.h);
  }
  width_ = kAtlasWidth;
  // The height is the smallest power of two that holds the last shelf: 300 rows needed give 512.
  height_ = 1;
  while (height_ < y + rowH + 1) height_ *= 2;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  for (std::size_t i = 0; i < baked.size(); ++i) {
    const Baked& b = baked[i];
    Glyph& g = glyphs_[b.cp];
    // A glyph without a field keeps its zero box, which Layout takes as nothing to draw.
    if (!b.sdf) continue;
    for (int row = 0; row < b.h; ++row)
      std::copy_n(b.sdf + static_cast<std::ptrdiff_t>(row) * b.w, b.w,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(at[i].y + row) * width_ + at[i].x);
    // stb's offsets are y-down from the baseline; the layout works y-up.
    g.x0 = static_cast<float>(b.xoff);
    g.x1 = static_cast<float>(b.xoff + b.w);
    // With yoff -30 and height 40 the box runs from y1 = 30 down to y0 = -10.
    g.y1 = static_cast<float>(-b.yoff);
    g.y0 = static_cast<float>(-b.yoff - b.h);
    g.u0 = static_cast<float>(at[i].x) / static_cast<float>(width_);
    g.u1 = static_cast<float>(at[i].x + b.w) / static_cast<float>(width_);
    g.v1 = static_cast<float>(at[i].y) / static_cast<float>(height_);  // top row
    g.v0 = static_cast<float>(at[i].y + b.h) / static_cast<float>(height_);
    stbtt_FreeSDF(b.sdf, nullptr);
  }
  // Moving the unique_ptr leaves the Font object where it is, so info's pointer into ttf stays
  // valid.
  font_ = std::move(font);
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(std::uint32_t cp) const {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return &it->second;
  it = glyphs_.find('?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

void FontAtlas::Layout(std::string_view text, float fontSize, TextAlignment align,
                       std::vector<GlyphQuad>& out, Vec2& lo, Vec2& hi) const {
  lo = Vec2(0.f);
  hi = Vec2(0.f);
  if (!font_ || text.empty()) return;
  const float s = fontSize / lineHeightPx_;
  int lines = 1;
  for (char c : text) lines += c == '\n';
  // Centre the block on the ink of its lines: from the first ascent to the last descent.
  const float blockPx = (ascentPx_ - descentPx_) + static_cast<float>(lines - 1) * lineHeightPx_;
  // With the metrics 35.2, -8.8 and 48.4, two lines make a block of 92.4. The first baseline is 11
  // and the second -37.4, so the ink spans 46.2 to -46.2.
  float baseline = blockPx * 0.5f - ascentPx_;
  bool first = true;
  std::size_t i = 0;
  // The test is <= so that text ending in a newline still gets its last, empty line, matching the
  // count above.
  while (i <= text.size()) {
    const std::size_t lineEnd = std::min(text.find('\n', i), text.size());
    const std::string_view line = text.substr(i, lineEnd - i);
    const std::size_t start = out.size();
    float pen = 0.f;
    int prev = -1;
    for (std::size_t k = 0; k < line.size();) {
      const std::uint32_t cp = NextCodepoint(line, k);
      const Glyph* g = Find(cp);
      if (!g) continue;
      if (prev >= 0)
        pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&font_->info, prev, g->index)) *
               bakeScale_;
      if (g->x1 > g->x0)
        out.push_back({Vec2(pen + g->x0, baseline + g->y0) * s,
                       Vec2(pen + g->x1, baseline + g->y1) * s,
                       {g->u0, g->v0},
                       {g->u1, g->v1}});
      pen += g->advance;
      prev = g->index;
    }
    const float w = pen * s;
    // A line's width is known only once its pen has run to the end, so its quads are shifted
    // afterwards, starting from the first one this line added.
    const float shift = align == TextAlignment::Left     ? 0.f
                        : align == TextAlignment::Center ? -w * 0.5f
                                                         : -w;
    for (std::size_t q = start; q < out.size(); ++q) {
      out[q].p0.x += shift;
      out[q].p1.x += shift;
    }
    // The extents use advances and font metrics, not the quads, whose boxes also include the
    // distance padding.
    const Vec2 lineLo(shift, (baseline + descentPx_) * s),
        lineHi(shift + w, (baseline + ascentPx_) * s);
    lo = first ? lineLo : glm::min(lo, lineLo);
    hi = first ? lineHi : glm::max(hi, lineHi);
    first = false;
    baseline -= lineHeightPx_;
    i = lineEnd + 1;
  }
}

}  // namespace eng
