#pragma once
// How wide a line of interface text is drawn, from the font files the window loads (DejaVu
// Sans, regular and bold): the advance of each glyph at the pixel height, as the painter lays it
// out. Headless layout tests use it to check that texts fit their boxes.
#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

class TextMeasure {
 public:
  TextMeasure() {
    ok_ = Load(regular_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") &&
          Load(bold_, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  }
  bool ok() const { return ok_; }

  // The width in pixels of the widest line of `text` (lines split at '\n').
  float Width(const std::string& text, float px, bool bold) const {
    const Font& f = bold ? bold_ : regular_;
    const float scale = stbtt_ScaleForPixelHeight(&f.info, px);
    float widest = 0, line = 0;
    for (std::size_t i = 0; i < text.size();) {
      const std::uint32_t cp = Next(text, i);
      if (cp == '\n') {
        line = 0;
        continue;
      }
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(cp), &advance, &bearing);
      line += static_cast<float>(advance) * scale;
      if (line > widest) widest = line;
    }
    return widest;
  }
  static int Lines(const std::string& text) {
    int n = 1;
    for (char c : text) n += c == '\n';
    return n;
  }

 private:
  struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
  };
  static bool Load(Font& f, const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    f.data.assign(std::istreambuf_iterator<char>(in), {});
    return !f.data.empty() && stbtt_InitFont(&f.info, f.data.data(), 0) != 0;
  }
  // One UTF-8 code point from `i`, which moves past it.
  static std::uint32_t Next(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    std::uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    return cp;
  }
  Font regular_, bold_;
  bool ok_ = false;
};

}  // namespace testing_support
