// The open and closed signs: looked at they light up and say what a tap does; a tap within
// reach switches the shop.
#include <gtest/gtest.h>

#include <string>

#include "customers/CustomerFixture.h"
#include "engine/scene/Outline.h"
#include "game/customers/CloseShop.h"
#include "game/customers/OpenShop.h"
#include "game/player/Player.h"
#include "game/pointing/TryOutLine.h"

namespace customers_test {
namespace {

class ShopSigns : public CustomerFixture {
 protected:
  void SetUp() override {
    CustomerFixture::SetUp();
    eng::World::ConstructionScope scope(*world);
    player = world->CreateObject("Player")->AddComponent<game::Player>();
    eng::GameObject* hanger = world->CreateObject("OpenClosedSign");
    eng::GameObject* openSign = world->CreateObject("OpenSign", hanger);
    eng::GameObject* closedSign = world->CreateObject("ClosedSign", hanger);
    openSign->AddComponent<game::TryOutLine>();
    open = openSign->AddComponent<game::OpenShop>();
    closedSign->AddComponent<game::TryOutLine>();
    closed = closedSign->AddComponent<game::CloseShop>();
    open->closeObject = closedSign;
    closed->openObject = openSign;
    openSign->SetActive(false);
  }
  static bool Lit(const game::ShopSign& s) {
    const auto* o = s.gameObject()->GetComponent<eng::Outline>();
    return o && o->enabled() && o->width > 0;
  }
  std::string Hint() const {
    return hints->description.isOpen() ? hints->description.text() : "<hidden>";
  }
  // The pointing ray on the sign for `seconds`, at `distance`, as every frame would call it.
  void LookAt(game::ShopSign& s, double seconds, float distance = 2.f) {
    world->StepUntil(seconds, [&] {
      if (s.gameObject()->activeInHierarchy()) s.OnCross(distance);
      return false;
    });
  }

  game::Player* player = nullptr;
  game::OpenShop* open = nullptr;
  game::CloseShop* closed = nullptr;
  int box = 0;  // stands in for a held box: the sign only asks whether there is one
};

TEST_F(ShopSigns, ATapWithinReachOpensTheShopAndOnlyOpeningIsTheTutorialsWord) {
  closed->OnClick(6.f);
  EXPECT_FALSE(ai->isShopOpen);
  EXPECT_TRUE(closed->gameObject()->activeSelf());
  EXPECT_EQ(manager->info.doing, "none");

  closed->OnClick(4.f);
  EXPECT_TRUE(ai->isShopOpen);
  EXPECT_EQ(manager->info.doing, "OpenStore");
  EXPECT_FALSE(closed->gameObject()->activeSelf());
  EXPECT_TRUE(open->gameObject()->activeSelf());

  manager->info.doing = "ClickTicket";
  open->OnClick(6.f);
  EXPECT_TRUE(ai->isShopOpen);
  open->OnClick(4.f);
  EXPECT_FALSE(ai->isShopOpen);
  EXPECT_EQ(manager->info.doing, "ClickTicket");
  EXPECT_TRUE(closed->gameObject()->activeSelf());
  EXPECT_FALSE(open->gameObject()->activeSelf());
}

TEST_F(ShopSigns, LookedAtWithEmptyHandsTheSignLightsUpAndSaysWhatATapDoes) {
  LookAt(*closed, 0.5, 6.f);  // beyond reach
  EXPECT_FALSE(Lit(*closed));
  EXPECT_EQ(Hint(), "<hidden>");

  LookAt(*closed, 0.5);
  EXPECT_TRUE(Lit(*closed));
  EXPECT_EQ(Hint(), "Tap to open the store");
  world->Step(0.15);
  EXPECT_EQ(Hint(), "Tap to open the store");
  world->Step(0.1);
  EXPECT_FALSE(Lit(*closed));
  EXPECT_EQ(Hint(), "<hidden>");

  // Tapped while looked at: the closed sign's hint goes with it, the open sign's comes.
  LookAt(*closed, 0.1);
  closed->OnClick(2.f);
  EXPECT_EQ(Hint(), "<hidden>");
  EXPECT_FALSE(Lit(*closed));
  LookAt(*open, 0.1);
  EXPECT_TRUE(Lit(*open));
  EXPECT_EQ(Hint(), "Tap to close the store");
}

TEST_F(ShopSigns, LookedAtWithABoxInTheHandsTheSignStaysDarkUntilLookedAtAnew) {
  player->selectableObject = reinterpret_cast<game::SelectableObject*>(&box);
  LookAt(*closed, 0.5);
  EXPECT_FALSE(Lit(*closed));
  EXPECT_EQ(Hint(), "<hidden>");
  player->selectableObject = nullptr;  // the box put down while still looking
  LookAt(*closed, 0.5);
  EXPECT_FALSE(Lit(*closed));
  world->Step(0.3);  // looked away
  LookAt(*closed, 0.1);
  EXPECT_TRUE(Lit(*closed));
  EXPECT_EQ(Hint(), "Tap to open the store");
}

}  // namespace
}  // namespace customers_test
