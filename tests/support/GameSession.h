#pragma once
// The real game in-process, driven through the automation protocol as a script would, in a
// data folder of its own that a restart keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Automation.h"
#include "app/GameApp.h"

namespace testing_support {

class GameSession : public ::testing::Test {
 protected:
  using Json = nlohmann::ordered_json;

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "st-game-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
  }
  void TearDown() override {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Starts the game (again, on the same folder) and plays `seconds` first: 4 is past the
  // loading screen, into the game scene.
  void Start(double seconds = 4.0, unsigned seed = 1) {
    Stop();
    app::Options o;
    o.automation = true;
    o.dataDir = dir;
    o.seed = seed;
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
  std::string SaveFolder() const { return dir + "/Resources/Saves/"; }

  std::string dir;
  std::unique_ptr<app::GameApp> game;
  std::unique_ptr<app::Automation> driver;
};

}  // namespace testing_support
