#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

namespace eng {
class World;
}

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
  // One handler per command, named after it; each is a Handler (fills `reply` or sets `error`).
  using Command = bool (Automation::*)(const Json& command, Json& reply, std::string& error);
  struct NamedCommand {
    const char* name;
    Command run;
  };
  void Register(std::span<const NamedCommand> commands);

  void RegisterCore();
  bool Step(const Json& command, Json& reply, std::string& error);
  bool State(const Json& command, Json& reply, std::string& error);
  bool Ui(const Json& command, Json& reply, std::string& error);
  bool Click(const Json& command, Json& reply, std::string& error);
  bool Set(const Json& command, Json& reply, std::string& error);
  bool Touch(const Json& command, Json& reply, std::string& error);
  bool Prefs(const Json& command, Json& reply, std::string& error);
  bool Screenshot(const Json& command, Json& reply, std::string& error);
  bool Quit(const Json& command, Json& reply, std::string& error);
  bool Commands(const Json& command, Json& reply, std::string& error);
  bool Frames(const Json& command, Json& reply, std::string& error);

  void RegisterWorld();  // the 3D world: sticks, the player, objects
  bool Stick(const Json& command, Json& reply, std::string& error);
  bool Player(const Json& command, Json& reply, std::string& error);
  bool World(const Json& command, Json& reply, std::string& error);

  void RegisterCheckout();  // the counter, its line and monitor; a customer sent to the line
  bool CheckoutCustomer(const Json& command, Json& reply, std::string& error);
  static Json CounterJson(eng::World& world);
  static Json MonitorJson(eng::World& world);

  void RegisterCatalogue();  // what the shop sells
  bool Catalogue(const Json& command, Json& reply, std::string& error);

  void RegisterStock();  // deliveries: ordering boxes and what they are doing
  bool Order(const Json& command, Json& reply, std::string& error);
  static Json BoxesJson(eng::World& world);
  // The ordering screen's cart and the box remover; null in a scene without them.
  static Json CartJson(eng::World& world);
  static Json RemoverJson(eng::World& world);

  void RegisterPointing();  // aiming the view and tapping objects
  bool Aim(const Json& command, Json& reply, std::string& error);
  bool Tap(const Json& command, Json& reply, std::string& error);

  void RegisterCustomers();  // the people of the street and the shop's count
  bool Customers(const Json& command, Json& reply, std::string& error);
  // Fills "characters", "line" and "shop" of the world's reply.
  static void CustomersJson(eng::World& world, Json& reply);
  // What a step can wait for ("customerInLine", ...): false for an unknown name.
  bool StepCondition(const std::string& name, bool& holds);
  static std::string StepConditionNames();
  // The shop's name as its sign shows it; null in a scene without the sign.
  static Json ShopNameJson(eng::World& world);

  void RegisterAds();  // rewarded ads and the bank
  bool Ad(const Json& command, Json& reply, std::string& error);
  bool Bank(const Json& command, Json& reply, std::string& error);
  // Whether an ad covers the screen and its countdown, for "state" and "ad".
  Json AdState();

  void RegisterDay();  // the clock: setting it for tests, and what it shows
  bool Clock(const Json& command, Json& reply, std::string& error);
  static Json ClockJson(eng::World& world);  // null in a scene without a clock

  GameApp& app_;
  std::map<std::string, Handler> handlers_;
};

}  // namespace app
