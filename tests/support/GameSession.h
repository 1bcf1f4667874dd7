#pragma once
// The real game in-process, driven through the automation protocol as a script would, in a
// data folder of its own that a restart keeps.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "support/TempDir.h"

namespace testing_support {

class GameSession : public ::testing::Test {
 protected:
  using Json = nlohmann::ordered_json;

  void SetUp() override { ASSERT_FALSE(dir.empty()) << "no temporary folder"; }
  void TearDown() override { Stop(); }
  // Starts the game (again, on the same folder) and plays `seconds` first: 4 is past the
  // loading screen, into the game scene.
  void Start(double seconds = 4.0, unsigned seed = 1) {
    Stop();
    app::Options o;
    o.automation = true;
    o.dataDir = dir;
    o.seed = seed;
    o.width = screenWidth;
    o.height = screenHeight;
    game = std::make_unique<app::GameApp>();
    std::string error;
    ASSERT_TRUE(game->Init(o, &error)) << error;
    driver = std::make_unique<app::Automation>(*game);
    if (seconds > 0) game->Step(seconds);
  }
  void Stop() {
    driver.reset();
    game.reset();
  }
  // One command line and its answer; a reply that is no JSON object fails the test.
  Json Send(const std::string& line) {
    Json r = Json::parse(driver->Handle(line), nullptr, false);
    EXPECT_TRUE(r.is_object()) << line;
    return r;
  }
  // The same, for commands that must succeed.
  Json Ok(const std::string& line) {
    Json r = Send(line);
    EXPECT_EQ(r.value("ok", false), true) << line << " -> " << r.dump();
    return r;
  }
  // The interface element `name` as the "ui" command lists it; null while it is not shown.
  Json UiElement(const std::string& name) {
    const Json ui = Ok(R"({"cmd":"ui"})");
    for (const Json& e : ui["elements"])
      if (e["name"] == name) return e;
    return nullptr;
  }
  // Its text; "<hidden>" while it is not shown.
  std::string UiText(const std::string& name) {
    const Json e = UiElement(name);
    return e.is_object() ? e.value("text", std::string()) : "<hidden>";
  }
  // The price the ticket of shelf `shelf` of rack `rack` ("ShoeWall0") shows; "<hidden>" while
  // it is hidden, "<none>" when the shop has no such ticket.
  std::string TicketOn(const std::string& rack, int shelf) {
    const Json w = Ok(R"({"cmd":"world","name":"-"})");
    for (const Json& t : w["tickets"])
      if (t["rack"] == rack && t["shelf"] == "Shelf" + std::to_string(shelf))
        return t["visible"] == true ? t["price"].get<std::string>() : "<hidden>";
    return "<none>";
  }
  std::string SaveFolder() const { return dir + "/Resources/Saves/"; }

  int screenWidth = 1280;  // the screen the next Start plays on
  int screenHeight = 720;
  TempDir folder{"st-game"};
  std::string dir = folder.path();
  std::unique_ptr<app::GameApp> game;
  std::unique_ptr<app::Automation> driver;
};

}  // namespace testing_support
