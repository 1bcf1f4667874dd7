#include "engine/platform/DataFolder.h"

#include <cstdlib>

namespace eng {
namespace {

std::string WithoutTrailingSlashes(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string DefaultDataFolder() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return WithoutTrailingSlashes(xdg) + "/sole-trader";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return WithoutTrailingSlashes(home) + "/.local/share/sole-trader";
  return "./sole-trader-data";
}

}  // namespace eng
