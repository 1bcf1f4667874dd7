// The house ad's panel and service: countdown, reward, closing early, the paused game.
#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "game/ads/HouseAd.h"
#include "game/core/UIManager.h"
#include "support/GameFixture.h"

namespace {

using game::HouseAd;

// Builds a panel that pays after five seconds and closes one second later. The provider starts
// without a panel, so a test must assign one before calling Show; the three counters record which
// callbacks ran.
class HouseAdTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ui = world->CreateObject("UIManager")->AddComponent<game::UIManager>();
    auto* root = world->CreateObject("HouseAd");
    panel = root->AddComponent<HouseAd>();
    panel->countdownSeconds = 5;
    panel->closeAfterRewardSeconds = 1;
    for (int i = 0; i < 3; ++i) {
      auto* tile = world->CreateObject("Tile" + std::to_string(i), root);
      panel->tiles.push_back({.rect = tile->AddComponent<eng::ui::RectTransform>(),
                              .icon = tile->AddComponent<eng::ui::Image>(),
                              .name = tile->AddComponent<eng::ui::Text>(),
                              .price = nullptr});
    }
    // One more item than there are tiles, so a second showing can start at the fourth and wrap
    // round.
    panel->goods = {{"Sneaker", "Icons/Shoes/Sneaker", "20.00"},
                    {"Socks", "Icons/Socks/Socks", "4.00"},
                    {"Hat", "Icons/Hats/Hat", "13.00"},
                    {"Heel", "Icons/Shoes/Heel", "75.00"}};
    countdown = root->AddComponent<eng::ui::Text>();
    panel->countdownTxt = countdown;
    // Starts hidden, so a test that finds it active knows the showing did it.
    root->SetActive(false);
  }
  // Shows an ad the way a loader does, counting its outcome.
  void Show() {
    ASSERT_TRUE(provider.panel());
    provider.Load("house", [this](std::unique_ptr<game::RewardedAd> a, const std::string& error) {
      ASSERT_TRUE(a) << error;
      ad = std::move(a);
    });
    // Relies on Load having answered before it returned, since nothing steps the world in between.
    ASSERT_TRUE(ad && ad->CanShowAd());
    // Both callbacks are set before Show because a refused showing reports its failure from inside
    // that call.
    ad->onAdFullScreenContentClosed = [this] { ++closed; };
    ad->onAdFullScreenContentFailed = [this] { ++failed; };
    ad->Show([this] { ++rewards; });
  }
  game::UIManager* ui = nullptr;
  HouseAd* panel = nullptr;
  eng::ui::Text* countdown = nullptr;
  game::HouseAdProvider provider{nullptr};
  std::unique_ptr<game::RewardedAd> ad;
  int rewards = 0, closed = 0, failed = 0;
};

TEST_F(HouseAdTest, WatchedToTheEndPaysOnceThenClosesAndTheGameGoesOn) {
  provider = game::HouseAdProvider(panel);
  world->Frame(1.f / 60);
  Show();
  EXPECT_TRUE(panel->isShowing());
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(ui->blockingUI());
  EXPECT_EQ(world->time.timeScale, 0.f);
  EXPECT_FALSE(ad->CanShowAd());  // an ad shows once
  EXPECT_EQ(countdown->text, "5");
  EXPECT_EQ(panel->tiles[0].name->text, "Sneaker");
  EXPECT_EQ(panel->tiles[2].icon->sprite, "Icons/Hats/Hat");
  const double gameTime = world->time.time;
  // The countdown has to run while timeScale is 0. With 0.1 s left the text still reads 1, so part
  // seconds are rounded up.
  world->Step(4.9);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(countdown->text, "1");
  EXPECT_EQ(world->time.time, gameTime);  // paused under the ad
  // 5.1 s in: past the countdown, but short of the close at 6 s.
  world->Step(0.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(panel->isShowing());  // says so for a moment
  EXPECT_EQ(closed, 0);
  // 6.1 s in: the closing delay has run out too, and the reward must not have been paid again.
  world->Step(1.0);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panel->isShowing());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_EQ(world->time.timeScale, 1.f);
  // The blocking is checked only after a further 1.1 s, not at the moment the panel closes.
  world->Step(1.1);
  EXPECT_FALSE(ui->blockingUI());
  // The next showing promotes the next goods.
  Show();
  // The first showing used items 0 to 2, so this one starts at 3 and wraps to 0.
  EXPECT_EQ(panel->tiles[0].name->text, "Heel");
  EXPECT_EQ(panel->tiles[1].name->text, "Sneaker");
}

TEST_F(HouseAdTest, ClosedEarlyEarnsNothing) {
  provider = game::HouseAdProvider(panel);
  Show();
  // Half a second before the reward is due.
  world->Step(4.5);
  panel->Close();
  EXPECT_EQ(closed, 1);
  // Runs to 7.5 s, past both the reward at 5 s and the close at 6 s, so a countdown that outlived
  // Close would show up as a reward or a second close.
  world->Step(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(world->time.timeScale, 1.f);
  EXPECT_EQ(failed, 0);
}

TEST_F(HouseAdTest, NoPanelMeansNoAdAndABusyPanelFailsTheShowing) {
  provider.Load("house", [this](std::unique_ptr<game::RewardedAd> a, const std::string& error) {
    EXPECT_FALSE(a);
    EXPECT_FALSE(error.empty());
    ++failed;
  });
  EXPECT_EQ(failed, 1);
  // The counter held the refused load; from here it counts failed showings.
  failed = 0;
  provider = game::HouseAdProvider(panel);
  provider.SetPauseWhileShowing(false);
  Show();
  EXPECT_EQ(world->time.timeScale, 1.f);  // this service was told not to pause
  std::unique_ptr<game::RewardedAd> other;
  // A busy panel still lets an ad load; it is the showing that is refused.
  provider.Load("house", [&](std::unique_ptr<game::RewardedAd> a, const std::string&) {
    other = std::move(a);
  });
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->CanShowAd());  // the screen is taken
  int otherFailed = 0;
  other->onAdFullScreenContentFailed = [&] { ++otherFailed; };
  other->Show([] { ADD_FAILURE() << "a showing that never started paid"; });
  EXPECT_EQ(otherFailed, 1);
  // Passes the countdown and the closing delay: the first ad still pays once despite the refused
  // one.
  world->Step(6.5);
  EXPECT_EQ(rewards, 1);
}

}  // namespace
