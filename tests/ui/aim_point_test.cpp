// The aim point of the real game: a small mark at the screen's centre at every window size,
// hidden while a full-screen panel covers the shop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using testing_support::kHalfTurn;
using testing_support::ProductRecord;
using testing_support::RackRecord;

// Starts the game afresh at a chosen window size, so one test can go through several sizes, and
// asks through the automation commands whether the mark is on the screen.
class AimPointTest : public testing_support::GameSession {
 protected:
  // The game in a window of that size, past the loading screen.
  void StartAt(int width, int height) {
    // The size test calls StartAt once for every size, so what the previous round left is stopped
    // before game and driver are replaced.
    Stop();
    app::Options o;
    o.automation = true;
    o.dataDir = dir;
    o.seed = 1;
    o.width = width;
    o.height = height;
    game = std::make_unique<app::GameApp>();
    std::string error;
    ASSERT_TRUE(game->Init(o, &error)) << error;
    // The driver is built on this very game object, so a new game needs a new driver, made once
    // Init has succeeded.
    driver = std::make_unique<app::Automation>(*game);
    game->Step(4.0);
  }
  bool Shown() { return UiElement("AimPoint").is_object(); }
  // std::to_string writes six decimals, so 0.05 becomes 0.050000, still a valid JSON number.
  void Step(double s) { Ok(R"({"cmd":"step","seconds":)" + std::to_string(s) + "}"); }
};

TEST_F(AimPointTest, SmallAndCentredAtEveryWindowSize) {
  const struct {
    int w, h;
  } sizes[] = {{800, 450},   {960, 540},   {1280, 720},  {1600, 900}, {1920, 1080},
               {2560, 1440}, {3840, 2160}, {1440, 1080}, {720, 1280}, {1080, 2340}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    StartAt(s.w, s.h);
    const Json e = UiElement("AimPoint");
    ASSERT_TRUE(e.is_object());
    const Json& r = e["rect"];
    const float x = r["x"], y = r["y"], w = r["w"], h = r["h"];
    EXPECT_FLOAT_EQ(w, h);
    EXPECT_GE(w, 12.f);
    // The bounds are pixels and do not grow with the window: 800x450 and 3840x2160 must both give
    // 12 to 16.
    EXPECT_LE(w, 16.f);
    // Where the pointing ray goes, and inside the square the other controls leave free.
    EXPECT_NEAR(x + w / 2, s.w / 2.f, 0.5f);
    // A 14 pixel mark in an 800x450 window has to start at x 393 and y 218, give or take half a
    // pixel.
    EXPECT_NEAR(y + h / 2, s.h / 2.f, 0.5f);
    EXPECT_FALSE(e["interactable"]) << "a tap at the centre goes to the shop";
  }
}

TEST_F(AimPointTest, HiddenWhileAFullScreenPanelIsOpen) {
  // The rack has to be in the save folder before StartAt, because the price case below aims at the
  // ticket on its first shelf.
  testing_support::WriteRackFile(
      SaveFolder(),
      {RackRecord(1, 0, {-0.3f, 0.f, -7.4f},
                  {std::vector<game::MyProduct>(2, ProductRecord(1, "Canvas Sneaker", 0.f))},
                  kHalfTurn)});
  StartAt(1280, 720);
  const struct {
    const char* panel;
    std::vector<std::string> open, close;
  } panels[] = {
      {"settings",
       {R"({"cmd":"click","ui":"SettingsButton"})"},
       {R"({"cmd":"click","ui":"SettingsCloseButton"})"}},
      {"pause",
       {R"({"cmd":"click","ui":"PauseButton"})"},
       {R"({"cmd":"click","ui":"ResumeButton"})"}},
      {"price",
       {R"({"cmd":"aim","object":"ShoeWall0/Shelf0/Ticket"})",
        R"({"cmd":"tap","object":"ShoeWall0/Shelf0/Ticket"})"},
       {R"({"cmd":"click","ui":"PriceCloseButton"})"}},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.panel);
    // Stops the test if the mark is missing before the panel opens; otherwise the check for its
    // absence would pass without the panel doing anything.
    ASSERT_TRUE(Shown());
    for (const std::string& line : p.open) Ok(line);
    Step(0.05);
    EXPECT_FALSE(Shown());
    for (const std::string& line : p.close) Ok(line);
    Step(0.05);
    EXPECT_TRUE(Shown()) << "back as soon as the panel is closed";
  }
}

}  // namespace
