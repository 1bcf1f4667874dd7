#pragma once
#include <string>

#include "game/pointing/TryOutLine.h"

namespace eng {
class World;
}

namespace content {

class AssetFile;

// The outline colours and width from assets/outline.json. Colours are four numbers from 0 to
// 1 (red, green, blue, alpha); the width is in pixels on a 720-pixel-high screen.
bool ReadOutlineSO(AssetFile& file, game::OutlineSO& out);

// Reads the file and registers it as game::kOutlineSOPath; false with a message naming the
// file and field when it is bad.
bool RegisterOutlineAsset(eng::World& world, std::string* error);

}  // namespace content
