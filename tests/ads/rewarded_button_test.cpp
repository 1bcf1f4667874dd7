// The button with a stored stock of charges.
#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "game/ads/RewardedButton.h"
#include "support/GameFixture.h"

namespace {

using game::RewardedButton;

// Wires a button to a stored stock and counts its uses. Tests write the stored value before Make
// when they need a stock other than the first-start one.
class RewardedButtonTest : public testing_support::GameFixture {
 protected:
  RewardedButton* Make() {
    // The scope spans all the wiring, so the button starts with its data name, badge and text
    // already set.
    eng::World::ConstructionScope scope(*world);
    auto* obj = world->CreateObject("RemoverButton");
    button = obj->AddComponent<eng::ui::Button>();
    badge = world->CreateObject("AdBadge", obj);
    text = world->CreateObject("Total", obj)->AddComponent<eng::ui::Text>();
    auto* b = obj->AddComponent<RewardedButton>();
    b->dataNames = game::DataNames::garbageUse;
    b->adsIcon = badge;
    b->totalTxt = text;
    b->onUsed.Add([this] { ++used; });
    return b;
  }
  eng::ui::Button* button = nullptr;
  eng::GameObject* badge = nullptr;
  eng::ui::Text* text = nullptr;
  int used = 0;
};

TEST_F(RewardedButtonTest, FirstStartGivesThreeAndAKeptStockStays) {
  RewardedButton* b = Make();
  EXPECT_EQ(prefs->GetInt("garbageUse"), 3);
  EXPECT_EQ(b->stock(), 3);
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_EQ(text->text, "3");
  Restart();
  // 7 differs from the first-start 3, so a start that refilled the stock would be seen.
  prefs->SetInt("garbageUse", 7);
  Make();
  EXPECT_EQ(text->text, "7");
}

TEST_F(RewardedButtonTest, SpendingTheLastChargeLocksBrieflyAndShowsTheBadge) {
  prefs->SetInt("garbageUse", 1);
  Make();
  button->Press();
  EXPECT_EQ(prefs->GetInt("garbageUse"), 0);
  EXPECT_EQ(used, 1);
  EXPECT_FALSE(button->interactable);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(text->text, "");
  // The two steps check 0.05 s before and 0.05 s after the reopening time.
  world->Step(RewardedButton::kReopenSeconds - 0.05);
  EXPECT_FALSE(button->interactable);
  world->Step(0.1);
  EXPECT_TRUE(button->interactable);
}

TEST_F(RewardedButtonTest, BaseRewardOnAnEmptyStockGivesThreeAndSpendsOne) {
  prefs->SetInt("garbageUse", 0);
  RewardedButton* b = Make();
  EXPECT_TRUE(badge->activeSelf());
  b->OnClick();
  EXPECT_EQ(b->stock(), 0);  // at the end of the frame
  // The reward lands in this frame: 0 + 3 - 1 leaves 2, with one use reported.
  world->Frame(1.f / 60);
  EXPECT_EQ(b->stock(), 2);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(text->text, "2");
  EXPECT_FALSE(badge->activeSelf());
  // Evaluation stops at the first Use that fails: two succeed and empty the stock, and the third
  // returns false. A stock of three would make the whole expression true.
  EXPECT_FALSE(b->Use() && b->Use() && b->Use());  // two left, not three
  EXPECT_EQ(b->stock(), 0);
}

}  // namespace
