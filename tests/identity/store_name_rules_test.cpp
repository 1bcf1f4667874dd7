// The rule a shop name keeps to, and that every character it lets through has a glyph in the
// fonts that draw it (the sign's world text and the interface).
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/TextGlyphs.h"
#include "game/identity/StoreNameRules.h"

namespace {

using game::CleanStoreName;

struct Case {
  const char* what;
  std::string raw;
  std::string clean;
};

TEST(StoreNameRules, CleansEveryKindOfInput) {
  const Case cases[] = {
      {"empty", "", ""},
      {"spaces only", "     ", ""},
      {"a normal name", "Sunny Steps", "Sunny Steps"},
      {"spaces trimmed at both ends, runs made one", "  Sunny    Steps  ", "Sunny Steps"},
      {"accents of Latin-1", "Café Ünïcorn Ñandú", "Café Ünïcorn Ñandú"},
      {"21 characters keep 20", "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRST"},
      {"20 accented characters are 20, not 40 bytes", "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ",
       "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ"},
      {"cut at 20 does not end in a space", "ABCDEFGHIJKLMNOPQRS TUV", "ABCDEFGHIJKLMNOPQRS"},
      {"spaces at the end cost no letters", "   ABCDEFGHIJKLMNOPQRST   ", "ABCDEFGHIJKLMNOPQRST"},
      {"control characters dropped", "Sun\tny\n\r\x01\x7F Steps\x1B", "Sunny Steps"},
      {"C1 controls dropped", "Sun\xC2\x85ny", "Sunny"},
      {"only control characters", "\t\n\x01", ""},
      {"invalid UTF-8 dropped", "Sun\xFFny \xC3 St\x80\xE2\x82ps", "Sunny Stps"},
      {"overlong and surrogate forms dropped",
       "A\xC0\xAF"
       "B\xED\xA0\x80"
       "C",
       "ABC"},
      {"outside the font dropped", "Sushi 寿司 Bar", "Sushi Bar"},
      {"only characters outside the font", "寿司😀Ωж", ""},
      {"emoji between letters", "Sock😀s", "Socks"},
      {"punctuation the font has", "Ann’s Shoes – €5…", "Ann’s Shoes – €5…"},
      {"no-break space is a space", "\xC2\xA0Sunny\xC2\xA0Steps\xC2\xA0", "Sunny Steps"},
      {"soft hyphen draws nothing", "Sun\xC2\xADny", "Sunny"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanStoreName(c.raw), c.clean) << c.what;
}

TEST(StoreNameRules, TypingKeepsASpaceAtTheEndButCapsTheLength) {
  EXPECT_EQ(game::TypedStoreName("  Sunny "), "Sunny ");
  EXPECT_EQ(game::TypedStoreName("Sunny  寿"), "Sunny ");
  EXPECT_EQ(game::TypedStoreName("ABCDEFGHIJKLMNOPQRSTUVW"), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(game::CodepointCount("Café"), 4);
}

// Every character the rule keeps is one the sign's font and the interface's fonts draw (the
// world atlas falls back to "?" for a glyph its font lacks).
TEST(StoreNameRules, TheFontsDrawEveryCharacterTheRuleKeeps) {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f) << path << " is not installed";
    const std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(f), {}};
    stbtt_fontinfo info{};
    ASSERT_TRUE(stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)));
    for (std::uint32_t cp = 0x21; cp < 0x30000; ++cp) {
      std::string s;
      if (cp < 0x80) {
        s += static_cast<char>(cp);
      } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
      }
      if (CleanStoreName(s).empty()) continue;
      EXPECT_TRUE(eng::TextGlyphDrawn(cp)) << std::hex << cp;
      EXPECT_NE(stbtt_FindGlyphIndex(&info, static_cast<int>(cp)), 0)
          << path << " has no glyph for U+" << std::hex << cp;
    }
  }
}

}  // namespace
