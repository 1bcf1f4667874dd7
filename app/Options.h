#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool window = false;      // with --automation: keep the window
  bool automation = false;  // JSON commands on standard input
  double seconds = -1;      // run this long, then exit; < 0: until closed
  std::string dataDir;      // empty: the platform's data folder
  std::optional<std::uint32_t> seed;
  std::string screenshot;  // PNG taken after --seconds, then exit
  int width = 1280;
  int height = 720;
  bool help = false;
  bool showFps = false;     // the frame-time readout, whatever the stored setting says
  int benchRacks = 0;       // --bench-scene: the shop is replaced by this many full racks
  std::optional<int> msaa;  // --msaa: samples per pixel of the 3D view (0: none), for measuring

  // The loop has no window: --headless, or --automation without --window.
  bool windowed() const { return !(headless || (automation && !window)); }
};

// Parses the command line. On a bad argument returns nullopt with a one-line message in *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
std::string UsageText();

}  // namespace app
