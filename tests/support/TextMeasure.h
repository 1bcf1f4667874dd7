#pragma once
// How wide a line of interface text is drawn, from the font files the window loads (DejaVu
// Sans, regular and bold): the advance of each glyph at the pixel height, as the painter lays it
// out. Headless layout tests use it to check that texts fit their boxes.
#include <stb_truetype.h>

#include <algorithm>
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

  struct Block {
    float width = 0;  // of the widest line, pixels
    int lines = 1;
  };
  // `text` laid out at `px` (lines split at '\n'; with `wrapWidth` > 0 also between words, as
  // the painter wraps a text that asks for it).
  Block Layout(const std::string& text, float px, bool bold, float wrapWidth = 0) const {
    Block b;
    b.lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t nl = text.find('\n', start);
      if (nl == std::string::npos) nl = text.size();
      const std::string line = text.substr(start, nl - start);
      if (wrapWidth <= 0) {
        b.width = std::max(b.width, Width(line, px, bold));
        ++b.lines;
      } else {
        // Greedy: as many words as fit, at least one.
        std::string row;
        std::size_t w = 0;
        while (w <= line.size()) {
          std::size_t sp = line.find(' ', w);
          if (sp == std::string::npos) sp = line.size();
          const std::string word = line.substr(w, sp - w);
          std::string wider = row;
          if (!wider.empty()) wider += ' ';
          wider += word;
          if (!row.empty() && Width(wider, px, bold) > wrapWidth) {
            b.width = std::max(b.width, Width(row, px, bold));
            ++b.lines;
            row = word;
          } else {
            row = wider;
          }
          w = sp + 1;
        }
        b.width = std::max(b.width, Width(row, px, bold));
        ++b.lines;
      }
      start = nl + 1;
    }
    return b;
  }

  // The width in pixels of one line of `text`.
  float Width(const std::string& text, float px, bool bold) const {
    const Font& f = bold ? bold_ : regular_;
    const float scale = stbtt_ScaleForPixelHeight(&f.info, px);
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(Next(text, i)), &advance, &bearing);
      width += static_cast<float>(advance) * scale;
    }
    return width;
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
