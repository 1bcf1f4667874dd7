#pragma once
// The characters world texts can draw: the ranges the text atlas is made from (Latin-1 and
// the punctuation and currency a shop's texts use). The interface font covers all of them too,
// so text that keeps to these shows the same on a sign and in a panel.
#include <cstdint>

namespace eng {

inline constexpr std::uint32_t kTextGlyphRanges[][2] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201E},
    {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}};

inline constexpr bool TextGlyphDrawn(std::uint32_t cp) {
  for (const auto& r : kTextGlyphRanges)
    if (cp >= r[0] && cp <= r[1]) return true;
  return false;
}

}  // namespace eng
