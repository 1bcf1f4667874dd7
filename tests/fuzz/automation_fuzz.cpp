// Command lines as a buggy script or a stray paste may send them to the automation driver:
// each gets exactly one JSON object answer with "ok", and the game plays on.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/Automation.h"
#include "app/GameApp.h"

namespace {

struct Session {
  std::unique_ptr<app::GameApp> game;
  std::unique_ptr<app::Automation> driver;
  Session() {
    std::string t = "/tmp/st-fuzz-game-XXXXXX";
    app::Options o;
    o.automation = true;
    o.dataDir = mkdtemp(t.data());
    o.seed = 1;
    game = std::make_unique<app::GameApp>();
    std::string error;
    if (!game->Init(o, &error)) std::abort();
    driver = std::make_unique<app::Automation>(*game);
    game->Step(4.0);
  }
};

// Long plays only slow the search down; what they parse is the same as a short one's.
bool Slow(std::string_view line) {
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object()) return false;
  for (const char* k : {"seconds", "hold"})
    if (auto it = j.find(k); it != j.end() && it->is_number() && it->get<double>() > 1.0)
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Session session;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // Up to four lines per input, as a script would send them one after another.
  for (int i = 0; i < 4 && !input.empty(); ++i) {
    const auto nl = input.find('\n');
    const std::string_view line = input.substr(0, nl);
    input = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);
    if (Slow(line)) continue;
    const auto reply = nlohmann::json::parse(session.driver->Handle(line), nullptr, false);
    if (!reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean()) std::abort();
    if (reply["ok"] == false && !reply.contains("error")) std::abort();
  }
  return 0;
}
