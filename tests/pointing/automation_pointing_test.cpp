/*
 * Sends JSON command lines to a started game session and checks that aiming turns the player to an
 * object and that taps reach the world under the right conditions. SetUp starts the session, and
 * Send returns the reply object the checks read. Where a reply cannot show an effect, the tests go
 * into the game directly: a counting component on a scene object and a handler on the touch
 * manager. The tests aim before anything else, because the later taps and player readings are
 * judged from that view.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/World.h"
#include "game/input/TouchManager.h"
#include "game/pointing/Pointing.h"
#include "support/GameSession.h"

namespace {

using Json = nlohmann::ordered_json;

// Counts the taps that reach it.
class TapCounter : public eng::ComponentT<TapCounter>, public game::IClickable {
 public:
  static constexpr const char* kTypeName = "TapCounter";
  int taps = 0;
  // Ignores the distance, so the count shows delivery alone and not whether the object was near
  // enough.
  void OnClick(float) override { ++taps; }
};

class PointingAutomation : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    Start();
  }
};

TEST_F(PointingAutomation, AimPutsTheObjectUnderThePointingRayWithinReach) {
  for (const char* name : {"Laptop", "GarbageBin", "CheckoutCounter"}) {
    const Json r = Send(std::string(R"({"cmd":"aim","object":")") + name + "\"}");
    ASSERT_EQ(r["ok"], true) << name << ": " << r.dump();
    ASSERT_TRUE(r["hit"].is_object()) << r.dump();
    EXPECT_EQ(r["hit"]["body"], name) << r.dump();
    EXPECT_LE(r["hit"]["distance"].get<double>(), 5.0) << r.dump();
    // Read before any frame is stepped, so the angles compared are the ones the aim itself left
    // behind.
    const Json p = Send(R"({"cmd":"player"})");
    EXPECT_EQ(p["yaw"], r["yaw"]) << "the player's own turning agrees with the new view";
    EXPECT_EQ(p["pitch"], r["pitch"]);
    // The body stands where it was put: on the floor, not pushed away by furniture.
    Send(R"({"cmd":"step","seconds":0.5})");
    // Half a second of physics would push an overlapping body out of furniture. A drift of more
    // than 0.02 on either floor axis fails; height is not compared.
    const Json q = Send(R"({"cmd":"player"})");
    EXPECT_NEAR(q["position"]["x"].get<double>(), r["position"]["x"].get<double>(), 0.02) << name;
    EXPECT_NEAR(q["position"]["z"].get<double>(), r["position"]["z"].get<double>(), 0.02) << name;
  }
}

TEST_F(PointingAutomation, TapsReachTheWorldOnlyWhenShortAndNotOnTheInterface) {
  auto* counter = game->world().Find("GarbageBin")->AddComponent<TapCounter>();
  ASSERT_EQ(Send(R"({"cmd":"aim","object":"GarbageBin"})")["ok"], true);

  Json r = Send(R"({"cmd":"tap","object":"GarbageBin"})");
  ASSERT_EQ(r["ok"], true) << r.dump();
  EXPECT_EQ(counter->taps, 1) << r.dump();
  EXPECT_EQ(r["hit"]["body"], "GarbageBin");
  EXPECT_LE(r["pressTime"].get<double>(), 0.2);

  // The command itself succeeds even though the press is too long, so only the unchanged count
  // tells a hold from a tap.
  r = Send(R"({"cmd":"tap","object":"GarbageBin","hold":0.3})");
  ASSERT_EQ(r["ok"], true) << r.dump();
  EXPECT_EQ(counter->taps, 1) << "a hold is no tap";

  // A finger that lands on a button belongs to the interface: the touch screen never sees it.
  int began = 0;
  game::TouchManager::Instance()->onBeganHandler.Add([&](eng::Vec3, float) { ++began; });
  // This tap is the control: it raises the count to 1, which proves the handler works before the
  // button tap is expected to add nothing.
  Send(R"({"cmd":"tap","x":640,"y":360})");
  EXPECT_EQ(began, 1) << "the open view takes the finger";
  const Json ui = Send(R"({"cmd":"ui"})");
  const Json* button = nullptr;
  // There is no break, so the last usable button wins. The pointer leads into ui, which must stay
  // alive and unchanged while button is used.
  for (const auto& e : ui["elements"])
    if (e["kind"] == "Button" && e["interactable"] == true) button = &e;
  ASSERT_NE(button, nullptr) << ui.dump();
  const auto& rect = (*button)["rect"];
  // The middle of the button, for example x 100 and w 40 give 120, so an edge cannot decide the
  // result.
  const double x = rect["x"].get<double>() + rect["w"].get<double>() / 2;
  const double y = rect["y"].get<double>() + rect["h"].get<double>() / 2;
  r = Send(R"({"cmd":"tap","x":)" + Json(x).dump() + R"(,"y":)" + Json(y).dump() + "}");
  ASSERT_EQ(r["ok"], true) << r.dump();
  EXPECT_EQ(began, 1) << (*button)["name"];
}

TEST_F(PointingAutomation, BadTargetsAreRefusedAndNothingMoves) {
  ASSERT_EQ(Send(R"({"cmd":"aim","object":"Laptop"})")["ok"], true);
  const Json before = Send(R"({"cmd":"player"})");
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {R"({"cmd":"aim"})", "\"object\""},
      {R"({"cmd":"aim","object":"NoSuchThing"})", "NoSuchThing"},
      {R"({"cmd":"aim","object":"PlayerStart"})", "no solid collider"},
      {R"({"cmd":"tap","object":"NoSuchThing"})", "NoSuchThing"},
      {R"({"cmd":"tap","object":"StoreNameSign"})", "behind the camera"},
      {R"({"cmd":"tap","x":-5,"y":10})", "\"x\""},
      {R"({"cmd":"tap","object":"Laptop","hold":-1})", "\"hold\""},
  };
  for (const auto& c : cases) {
    const Json r = Send(c.line);
    EXPECT_EQ(r["ok"], false) << c.line;
    EXPECT_NE(r.value("error", std::string()).find(c.says), std::string::npos)
        << c.line << " -> " << r.dump();
  }
  // A command that moved or turned the player before finding its argument bad would differ here
  // from the view left by the good aim.
  const Json after = Send(R"({"cmd":"player"})");
  EXPECT_EQ(after["position"], before["position"]);
  EXPECT_EQ(after["yaw"], before["yaw"]);
}

}  // namespace
