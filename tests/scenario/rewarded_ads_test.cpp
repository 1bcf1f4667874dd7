// The bank's two ad buttons through the real game scene, as a script would play them: the house
// ad on screen, watched to the end or closed early.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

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

}  // namespace
