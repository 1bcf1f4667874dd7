// The level and experience on the top bar's badge, played in the real game scene: a point a
// customer, a level at 5 x level points, the bar filling over a second of game time, and what a
// restart finds in the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameActions.h"
#include "game/core/UIManager.h"
#include "game/progress/LevelController.h"
#include "support/GameSession.h"

namespace {

class Levels : public testing_support::GameSession {
 protected:
  // Stores a level and an experience (none: the key is left out), then starts the game.
  void StartAt(int level, int exp) {
    {
      auto store = eng::PrefStore::Open(dir + "/prefs.db");
      ASSERT_TRUE(store);
      if (level > 0) {
        ASSERT_TRUE(store->SetInt("levelIndex", level));
      }
      if (exp >= 0) {
        ASSERT_TRUE(store->SetInt("expIndex", exp));
      }
    }
    Start();
    levels = game::UIManager::Instance()->levelController;
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->slider && levels->levelTxt);
    game::GameActions::Instance()->levelUpHandler.Add([this](int l) { ups.push_back(l); });
  }
  float Fill() const { return levels->slider->fillAmount; }
  std::string Shown() const { return levels->levelTxt->text; }
  Json State() { return Ok(R"({"cmd":"state"})"); }
  void Play(double seconds) { Ok(R"({"cmd":"step","seconds":)" + std::to_string(seconds) + "}"); }

  game::LevelController* levels = nullptr;
  std::vector<int> ups;
};

TEST_F(Levels, ANewGameIsLevelOneWithAnEmptyBar) {
  StartAt(0, -1);
  EXPECT_EQ(Shown(), "1");
  EXPECT_FLOAT_EQ(Fill(), 0.f);
  const Json s = State();
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["experience"], 0);
  EXPECT_EQ(UiText("LevelText"), "1");
}

TEST_F(Levels, ThePointThatCompletesALevelFillsTheBarThenLevelsUpOnce) {
  struct Case {
    int level, exp;
    float from, to;  // the bar's fill during the second of the animation
  };
  for (const Case& c : {Case{1, 4, 4.f / 9.f, 5.f / 9.f}, Case{2, 9, 0.9f, 1.f}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ups.clear();
    StartAt(c.level, c.exp);
    levels->AddExp();
    Play(0.5);
    EXPECT_GT(Fill(), c.from);
    EXPECT_LT(Fill(), c.to);
    EXPECT_EQ(Shown(), std::to_string(c.level));  // not yet
    Play(0.6);
    EXPECT_EQ(ups, std::vector<int>{c.level + 1});
    EXPECT_EQ(Shown(), std::to_string(c.level + 1));
    EXPECT_FLOAT_EQ(Fill(), 0.f);
    const Json s = State();
    EXPECT_EQ(s["level"], c.level + 1);
    EXPECT_EQ(s["experience"], 0);
    Play(2);
    EXPECT_EQ(ups.size(), 1u);
  }
}

TEST_F(Levels, TwoPointsInOneFrameLevelUpOnceAndCountTheSecondInTheNewLevel) {
  StartAt(1, 4);
  levels->AddExp();
  levels->AddExp();
  // The first point's bar never shows more than the level now holds.
  for (int f = 0; f < 30; ++f) {
    Play(1.0 / 60.0);
    EXPECT_LE(Fill(), 1.f / 10.f + 1e-6f) << "frame " << f;
  }
  Play(1.5);
  EXPECT_EQ(ups, std::vector<int>{2});
  const Json s = State();
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["experience"], 1);
  EXPECT_EQ(Shown(), "2");
  EXPECT_FLOAT_EQ(Fill(), 1.f / 10.f);
}

TEST_F(Levels, ALevelCompleteWhenTheGameClosedShowsFullAndTheNextPointLevelsUpFirst) {
  struct Case {
    int level;
    float full;
  };
  for (const Case& c : {Case{1, 5.f / 9.f}, Case{3, 1.f}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ups.clear();
    StartAt(c.level, 5 * c.level);
    EXPECT_FLOAT_EQ(Fill(), c.full);
    EXPECT_EQ(Shown(), std::to_string(c.level));
    levels->AddExp();
    Play(0.5);
    EXPECT_EQ(ups, std::vector<int>{c.level + 1});
    // The bar fills from the new level's start.
    EXPECT_GT(Fill(), 0.f);
    EXPECT_LT(Fill(), 1.f / (5.f * static_cast<float>(c.level + 1)));
    Play(1.0);
    EXPECT_EQ(ups.size(), 1u);
    const Json s = State();
    EXPECT_EQ(s["level"], c.level + 1);
    EXPECT_EQ(s["experience"], 1);
    EXPECT_FLOAT_EQ(Fill(), 1.f / (5.f * static_cast<float>(c.level + 1)));
  }
}

}  // namespace
