// The bank's two ad buttons through the real game scene, as a script would play them: the house
// ad on screen, watched to the end or closed early.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "game/ads/AdsController.h"
#include "support/GameSession.h"

namespace {

using Json = nlohmann::ordered_json;

class RewardedAds : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    Start();
  }
  double Money() { return Ok(R"({"cmd":"state"})")["money"].get<double>(); }
  double Energy() { return Ok(R"({"cmd":"state"})")["energy"].get<double>(); }
  Json Ad() { return Ok(R"({"cmd":"state"})")["ad"]; }
  void Take(const std::string& what) {
    const Json r = Ok(R"({"cmd":"bank","take":")" + what + R"("})");
    ASSERT_EQ(r["shown"], true) << r.dump();
  }
};

TEST_F(RewardedAds, WatchedToTheEndTheMoneyButtonGivesOneHundredAndTheEnergyButtonTen) {
  const double money = Money(), energy = Energy();
  Take("money");
  const Json ad = Ad();
  EXPECT_EQ(ad["showing"], true);
  EXPECT_EQ(ad["secondsLeft"], 5.0);
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["blockingUI"], true);
  EXPECT_EQ(UiText("HouseAdCountdownText"), "5");
  Ok(R"({"cmd":"step","seconds":2})");
  EXPECT_EQ(Ad()["secondsLeft"], 3.0);
  EXPECT_EQ(Money(), money);
  const Json watched = Ok(R"({"cmd":"ad","action":"watch"})");
  EXPECT_EQ(watched["showing"], false);
  Ok(R"({"cmd":"step","seconds":0.5})");
  EXPECT_EQ(Money(), money + 100);
  EXPECT_EQ(Energy(), energy);

  Take("energy");
  Ok(R"({"cmd":"ad","action":"watch"})");
  Ok(R"({"cmd":"step","seconds":3})");
  EXPECT_EQ(Energy(), energy + 10);
  EXPECT_EQ(Money(), money + 100);
  // Kept over a restart: the wallets are stored values.
  Start();
  EXPECT_EQ(Money(), money + 100);
  EXPECT_EQ(Energy(), energy + 10);
}

// Closed early: nothing. A later ad from the other button pays only its own reward, although
// the money button's wait is still there when the energy ad pays.
TEST_F(RewardedAds, ClosedEarlyGivesNothingAndALaterAdPaysOnlyItsOwnButton) {
  const double money = Money(), energy = Energy();
  Take("money");
  Ok(R"({"cmd":"step","seconds":4})");
  Ok(R"({"cmd":"click","ui":"HouseAdCloseButton"})");
  EXPECT_EQ(Ad()["showing"], false);
  Ok(R"({"cmd":"step","seconds":10})");
  EXPECT_EQ(Money(), money);

  Take("energy");
  Ok(R"({"cmd":"ad","action":"watch"})");
  Ok(R"({"cmd":"step","seconds":3})");
  EXPECT_EQ(Energy(), energy + 10);
  EXPECT_EQ(Money(), money);

  // Closed early through the ad command too.
  Take("energy");
  Ok(R"({"cmd":"step","seconds":1})");
  Ok(R"({"cmd":"ad","action":"close"})");
  Ok(R"({"cmd":"step","seconds":10})");
  EXPECT_EQ(Energy(), energy + 10);
  const Json r = Send(R"({"cmd":"ad","action":"close"})");
  EXPECT_EQ(r["ok"], false);
  EXPECT_EQ(r["error"], "no ad is showing");
}

TEST_F(RewardedAds, PressingWithNoAdLoadedChangesNothing) {
  // The service has no ad to give: the loader asks, and nothing comes.
  game::RewardedController* loader = game::AdsController::Instance()->rewardedController.get();
  ASSERT_NE(loader, nullptr);
  loader->provider = nullptr;
  loader->LoadAd();
  const double money = Money(), energy = Energy();
  const Json prefsBefore = Ok(R"({"cmd":"prefs"})")["prefs"];
  const Json r = Ok(R"({"cmd":"bank","take":"money"})");
  EXPECT_EQ(r["shown"], false);
  Ok(R"({"cmd":"bank","take":"energy"})");
  EXPECT_EQ(Ad()["showing"], false);
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["timeScale"], 1.0);
  Ok(R"({"cmd":"step","seconds":10})");
  EXPECT_EQ(Money(), money);
  EXPECT_EQ(Energy(), energy);
  EXPECT_EQ(Ok(R"({"cmd":"prefs"})")["prefs"], prefsBefore);
  EXPECT_EQ(Send(R"({"cmd":"ad","action":"watch"})")["ok"], false);
  EXPECT_EQ(Send(R"({"cmd":"bank","take":"gold"})")["ok"], false);
}

// The ad as a player sees it at phone and desktop sizes, upright too: every part on the screen,
// the tiles apart, each tile's texts inside it, the header's parts apart.
class RewardedAdLayout : public testing_support::GameSession,
                         public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(RewardedAdLayout, EveryPartOfTheAdIsOnTheScreenAndApart) {
  screenWidth = GetParam().first;
  screenHeight = GetParam().second;
  Start();
  Ok(R"({"cmd":"bank","take":"money"})");
  Ok(R"({"cmd":"step","seconds":0.1})");
  struct Box {
    double x, y, w, h;
    bool Inside(const Box& o) const {
      return x >= o.x - 1 && y >= o.y - 1 && x + w <= o.x + o.w + 1 && y + h <= o.y + o.h + 1;
    }
    bool Overlaps(const Box& o) const {
      return x < o.x + o.w - 1 && o.x < x + w - 1 && y < o.y + o.h - 1 && o.y < y + h - 1;
    }
  };
  std::map<std::string, Box> parts;
  std::map<std::string, std::string> texts;
  const Json ui = Ok(R"({"cmd":"ui"})");
  for (const Json& e : ui["elements"]) {
    const std::string name = e["name"];
    if (name.rfind("HouseAd", 0) != 0) continue;
    const Json& r = e["rect"];
    parts[name] = {r["x"].get<double>(), r["y"].get<double>(), r["w"].get<double>(),
                   r["h"].get<double>()};
    texts[name] = e["text"];
  }
  const Box screen{0, 0, static_cast<double>(screenWidth), static_cast<double>(screenHeight)};
  ASSERT_TRUE(parts.count("HouseAdCloseButton"));
  for (const auto& [name, box] : parts) EXPECT_TRUE(box.Inside(screen)) << name;
  // A low screen shows one row of three goods, others two rows or three.
  int tiles = 0;
  while (parts.count("HouseAdTile" + std::to_string(tiles))) ++tiles;
  EXPECT_GE(tiles, 3);
  for (int i = 0; i < tiles; ++i) {
    const std::string tile = "HouseAdTile" + std::to_string(i);
    // Room for a picture that reads: on a phone about 400 pixels an inch, 1.5 cm at least.
    EXPECT_GE(parts[tile + "Icon"].h, 90.0) << tile;
    for (const char* part : {"Name", "Price", "Icon"}) {
      ASSERT_TRUE(parts.count(tile + part)) << tile + part;
      EXPECT_TRUE(parts[tile + part].Inside(parts[tile])) << tile + part;
    }
    EXPECT_FALSE(texts[tile + "Name"].empty());
    EXPECT_FALSE(parts[tile + "Name"].Overlaps(parts[tile + "Price"])) << tile;
    EXPECT_FALSE(parts[tile + "Name"].Overlaps(parts[tile + "Plate"])) << tile;
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(parts[tile].Overlaps(parts["HouseAdTile" + std::to_string(j)])) << tile << j;
  }
  const Box& close = parts["HouseAdCloseButton"];
  EXPECT_FALSE(close.Overlaps(parts["HouseAdCountdown"]));
  for (const char* text : {"HouseAdTitle", "HouseAdSubtitle"})
    EXPECT_FALSE(parts[text].Overlaps(parts["HouseAdCountdown"])) << text;
  EXPECT_FALSE(parts["HouseAdGrid"].Overlaps(parts["HouseAdStatus"]));
  // A thumb-sized close button: at least 7 mm on a phone of about 400 pixels an inch.
  EXPECT_GE(std::min(close.w, close.h), 40.0);
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardedAdLayout,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080},
                                           std::pair{720, 1280}, std::pair{2400, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
