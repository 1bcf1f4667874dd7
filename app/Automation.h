#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace app {

class GameApp;

// The automation protocol: one JSON command per line in, one JSON reply per line out.
// Every reply has "ok"; a failed command has "error" and changes nothing.
class Automation {
 public:
  using Json = nlohmann::ordered_json;
  // Fills `reply` (which already holds "ok":true) or sets `error` and returns false.
  using Handler = std::function<bool(const Json& command, Json& reply, std::string& error)>;

  explicit Automation(GameApp& app);
  std::string Handle(std::string_view line);
  void Register(const std::string& name, Handler handler);

  // Argument readers: false with a message naming the argument when it is missing or wrong.
  static bool Number(const Json& c, const char* name, double min, double max, double& out,
                     std::string& error);
  static bool String(const Json& c, const char* name, std::string& out, std::string& error);

 private:
  void RegisterCore();
  void RegisterWorld();      // the 3D world: sticks, the player, objects
  void RegisterCatalogue();  // what the shop sells
  void RegisterPointing();   // aiming the view and tapping objects
  GameApp& app_;
  std::map<std::string, Handler> handlers_;
};

}  // namespace app
