#pragma once
#include <string>

namespace eng {

// Where saves and preferences live: $XDG_DATA_HOME/sole-trader when that is set and absolute,
// else $HOME/.local/share/sole-trader, else "./sole-trader-data". Never ends in a slash.
std::string DefaultDataFolder();

}  // namespace eng
