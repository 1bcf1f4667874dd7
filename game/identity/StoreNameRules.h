#pragma once
// What a shop name may be: the rule the name panel and the sign both apply.
#include <string>
#include <string_view>

namespace game {

inline constexpr const char* kStoreNameKey = "storeName_x";
inline constexpr const char* kDefaultStoreName = "VELMORA";
// Characters (code points, not bytes).
inline constexpr int kStoreNameMaxLength = 20;

// The name as the sign shows it: well-formed UTF-8 only (malformed bytes dropped), no control
// or invisible format characters, only characters the game's fonts draw (Latin-1 and a little
// punctuation; anything else is dropped), a no-break space read as a space, spaces trimmed at
// both ends and runs of them made one, at most kStoreNameMaxLength characters. Empty when
// nothing is left.
std::string CleanStoreName(std::string_view raw);

// The same while the player types: what cannot be drawn is dropped and the length is capped,
// but a space at the end stays (the next word follows it); leading spaces are dropped.
std::string TypedStoreName(std::string_view raw);

// Characters (code points) of well-formed UTF-8 text.
int CodepointCount(std::string_view utf8);

}  // namespace game
