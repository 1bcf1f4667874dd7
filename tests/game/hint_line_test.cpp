// The one line for hints and short messages.
#include <gtest/gtest.h>

#include "game/core/GameActions.h"
#include "game/core/UIManager.h"
#include "game/ui/SelectableUI.h"
#include "support/GameFixture.h"
#include "support/HintPanel.h"

namespace {

class HintLine : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    eng::World::ConstructionScope scope(*world);
    world->CreateObject("GameActions")->AddComponent<game::GameActions>();
    auto* ui = world->CreateObject("UIManager")->AddComponent<game::UIManager>();
    line = testing_support::MakeHintPanel(*world, *ui);
  }
  game::SelectableUI* line = nullptr;
};

// A look ending closes its hint, but not a message shown for a time: the player gets the
// whole second of "Not Enough Energy" even when the look at the ticket ends meanwhile.
TEST_F(HintLine, LooksEndingCloseHintsButNotATimedMessage) {
  line->OpenDescription("Tap to change the price");
  line->CloseDescription();
  EXPECT_FALSE(line->description.isOpen());

  line->OpenDescription("Not Enough Energy", 1.f);
  line->CloseDescription();
  EXPECT_EQ(line->description.text(), "Not Enough Energy");
  EXPECT_TRUE(line->description.isOpen());
  world->Step(0.9);
  EXPECT_TRUE(line->description.isOpen());
  world->Step(0.2);
  EXPECT_FALSE(line->description.isOpen());

  // A hint shown over a running message replaces it and closes as hints do.
  line->OpenDescription("Not Enough Energy", 1.f);
  line->OpenDescription("Hold to move the furniture");
  line->CloseDescription();
  EXPECT_FALSE(line->description.isOpen());
}

}  // namespace
