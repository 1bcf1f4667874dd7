#pragma once
#include <string>

namespace eng {
class World;
}

namespace content {

inline constexpr int kLoadingScene = 0;
inline constexpr int kGameScene = 1;

// Reads the configuration files, makes the pictures and registers both scenes with the world.
// False with a message naming the file and field when a configuration file is bad.
// `withMusic` false leaves the music tracks out (for runs nobody hears).
bool RegisterScenes(eng::World& world, std::string* error, bool withMusic = true);

}  // namespace content
