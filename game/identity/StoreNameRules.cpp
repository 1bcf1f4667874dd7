#include "game/identity/StoreNameRules.h"

#include <cstdint>

#include "engine/scene/TextGlyphs.h"

namespace game {

namespace {

// The next well-formed code point starting at `i`, and its length; 0 length for a malformed
// sequence, which the caller skips one byte at a time.
std::uint32_t Decode(std::string_view s, std::size_t i, std::size_t& len) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::uint32_t cp = 0, min = 0;
  if (c < 0x80) {
    len = 1;
    return c;
  }
  if ((c >> 5) == 0x6) {
    len = 2, cp = c & 0x1Fu, min = 0x80;
  } else if ((c >> 4) == 0xE) {
    len = 3, cp = c & 0x0Fu, min = 0x800;
  } else if ((c >> 3) == 0x1E) {
    len = 4, cp = c & 0x07u, min = 0x10000;
  } else {
    len = 0;
    return 0;
  }
  if (i + len > s.size()) {
    len = 0;
    return 0;
  }
  for (std::size_t k = 1; k < len; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      len = 0;
      return 0;
    }
    cp = (cp << 6) | (cc & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) len = 0;
  return cp;
}

void Append(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool Allowed(std::uint32_t cp) {
  const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
  // The soft hyphen is in Latin-1 but draws nothing: a name of them would look empty.
  return !control && cp != 0xAD && eng::TextGlyphDrawn(cp);
}

// Drops what is not allowed, turns a no-break space into a space, drops spaces at the start and
// makes runs of them one, and keeps at most `cap` characters (all when negative); a space at
// the end stays.
std::string Filter(std::string_view raw, int cap) {
  std::string out;
  out.reserve(raw.size());
  int count = 0;
  for (std::size_t i = 0; i < raw.size();) {
    std::size_t len = 0;
    std::uint32_t cp = Decode(raw, i, len);
    if (len == 0) {
      ++i;
      continue;
    }
    i += len;
    if (!Allowed(cp)) continue;
    if (cp == 0xA0) cp = ' ';
    if (cp == ' ' && (out.empty() || out.back() == ' ')) continue;  // one space between words
    if (count == cap) break;
    Append(out, cp);
    ++count;
  }
  return out;
}

}  // namespace

std::string TypedStoreName(std::string_view raw) { return Filter(raw, kStoreNameMaxLength); }

std::string CleanStoreName(std::string_view raw) {
  // Trimmed before it is cut, so that spaces at the end of a long text cost no letters.
  std::string out = Filter(raw, -1);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out = Filter(out, kStoreNameMaxLength);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

int CodepointCount(std::string_view utf8) {
  int n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace game
