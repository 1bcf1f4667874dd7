/*
 * Turns the command line into an Options value, or into a one-line message when an argument cannot
 * be used. ParseOptions walks the arguments once, left to right, writing each recognised one over
 * the defaults, so a repeated option keeps its last value. The values of --seconds and --size go
 * through two helpers that accept text only when the whole of it is a number. The rule that joins
 * several options is checked after the walk.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "content/scenes/BenchShop.h"

namespace app {

namespace {
// from_chars stops at the first character it cannot use, so comparing its end with e is what
// refuses "5s". It also reads "inf" and "nan", which isfinite turns away. out may already be
// written when the result is false.
bool ParseNumber(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}
// Splits at the first 'x': "1280x720" gives 1280 and 720. w and h change only on success, so a
// refused size leaves the caller's values alone. The limits are tested before the casts, which
// keeps the doubles within the range of int; a fraction is dropped, so 640.5 becomes 640.
bool ParseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  double dw, dh;
  if (!ParseNumber(s.substr(0, x), dw) || !ParseNumber(s.substr(x + 1), dh)) return false;
  if (dw < 320 || dh < 240 || dw > 7680 || dh > 4320) return false;
  w = static_cast<int>(dw);
  h = static_cast<int>(dh);
  return true;
}
}  // namespace

std::string UsageText() {
  return "Usage: sole-trader [options]\n"
         "  --headless          run without a window, at fixed 1/60 s frames, as fast as possible\n"
         "  --seconds N         play N seconds, then exit\n"
         "  --automation        read JSON commands from standard input (one per line) and answer\n"
         "                      on standard output; headless unless --window is given\n"
         "  --window            keep the window with --automation\n"
         "  --data-dir DIR      keep stored values and save files in DIR\n"
         "  --seed N            seed of the game's random draws\n"
         "  --screenshot FILE   write a PNG after --seconds of play, then exit (windowed)\n"
         "  --size WxH          window size in pixels (default 1280x720)\n"
         "  --show-fps          show the frame time and frame rate in a corner (windowed)\n"
         "  --bench-scene NAME  replace the shop with full racks for measuring: racks20 or\n"
         "                      racks200 (overwrites the data folder's rack file)\n"
         "  --msaa N            samples per pixel of the 3D view: 0 (off), 2, 4 (default) or 8\n"
         "  --help              show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  // Moves the loop's own index onto the value, so that the loop does not read it as an option
  // next. Whatever follows is taken, even text that starts with dashes. Null means the list ended,
  // with *error already set.
  auto need = [&](std::size_t& i, const std::string& name) -> const std::string* {
    if (i + 1 >= args.size()) {
      *error = name + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--automation") {
      o.automation = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--show-fps") {
      o.showFps = true;
    } else if (a == "--seconds") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, o.seconds) || o.seconds < 0) {
        *error = "--seconds takes a number of seconds, 0 or more, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      if (v->empty()) {
        *error = "--data-dir needs a folder";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (a == "--seed") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      // Reading into an unsigned 32-bit number makes from_chars itself refuse a minus sign and
      // anything above 4294967295.
      std::uint32_t s = 0;
      auto r = std::from_chars(v->data(), v->data() + v->size(), s);
      if (r.ec != std::errc() || r.ptr != v->data() + v->size()) {
        *error = "--seed takes a whole number from 0 to 4294967295, not '" + *v + "'";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--screenshot") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--size") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      if (!ParseSize(*v, o.width, o.height)) {
        *error = "--size takes WIDTHxHEIGHT in pixels (from 320x240), not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--msaa") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      if (*v != "0" && *v != "2" && *v != "4" && *v != "8") {
        *error = "--msaa takes 0, 2, 4 or 8 samples, not '" + *v + "'";
        return std::nullopt;
      }
      // The text is one of four one-digit strings by now, so stoi cannot throw.
      o.msaa = std::stoi(*v);
    } else if (a == "--bench-scene") {
      const std::string* v = need(i, a);
      if (!v) return std::nullopt;
      const auto racks = content::BenchSceneRacks(*v);
      if (!racks) {
        *error = "--bench-scene takes racks20 or racks200, not '" + *v + "'";
        return std::nullopt;
      }
      o.benchRacks = *racks;
    } else {
      *error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // Checked after the loop because --headless or --window may come later on the line than
  // --screenshot.
  if (!o.screenshot.empty() && !o.windowed()) {
    *error = "--screenshot needs a window (leave out --headless)";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
