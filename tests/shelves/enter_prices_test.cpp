/*
 * Checks the panel in which the player sets a product's price: what it shows on opening, how the
 * slider, step and flash buttons move the price, and what saving it costs in energy. Each test
 * puts a record into the controller's price list with Listed, opens the panel on the returned
 * copy, and then compares the list entry, the energy wallet or the panel's texts. The fixture
 * builds the scene and runs one frame before a test begins, so SetEnergy already has a started
 * wallet to work on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Widgets.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/shelves/DataController.h"
#include "game/shelves/EnterPrices.h"
#include "game/ui/SelectableUI.h"
#include "support/GameFixture.h"
#include "support/PriceScene.h"

namespace {

using namespace game;

// The game's services, a description line and the real panel as the HUD builds it.
class EnterPricesTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    {
      eng::World::ConstructionScope scope(*world);
      const testing_support::PriceScene s = testing_support::MakePriceScene(*world);
      ui = s.ui;
      dc = s.dc;
      selectable = s.hints;
      panel = s.panel;
    }
    world->Frame(1.f / 60);  // the wallets start
  }

  void SetEnergy(float amount) {
    // The wallet takes an amount to add, not a new total, so the difference is passed: with 2 in
    // it, SetEnergy(5) adds 3 and SetEnergy(0) adds -2.
    ui->energyController.AddMoneyTotal(amount - ui->energyController.getTotalMoney());
  }
  // A product with an entry in the price list at `stored`.
  MyProduct Listed(float stored, float cost = 12.5f, float market = 15, float max = 20) {
    MyProduct p;
    p.id = 3;
    p.name = "Sock_Blue";
    p.costPrice = cost;
    p.marketPrice = market;
    p.maxMarketPrice = max;
    p.icon = "Icons/Socks/Sock_Blue";
    p.price = stored;
    // Taken before the push, so it is the position the record is about to get: 0 in an empty list.
    // Stored relies on it to find the entry again.
    p.myListId = static_cast<int>(dc->productPriceData.products.size());
    dc->productPriceData.products.push_back(p);
    // The caller holds a copy. Its price stays at the value given here even after a save has
    // changed the list entry.
    return p;
  }
  float Stored(const MyProduct& p) const {
    // A wrong myListId throws from at() and fails the test; a negative one becomes a huge index in
    // the cast and throws too.
    return dc->productPriceData.products.at(static_cast<std::size_t>(p.myListId)).price;
  }
  std::string Text(eng::ui::Text* t) const { return t ? t->text : "<none>"; }

  UIManager* ui = nullptr;
  DataController* dc = nullptr;
  SelectableUI* selectable = nullptr;
  EnterPrices* panel = nullptr;
};

TEST_F(EnterPricesTest, OpenShowsTheRecordAndBlocksTheWorld) {
  // A hint is opened first, so the check below shows that opening the panel closes it.
  selectable->OpenDescription("Tap to set the price");
  const MyProduct p = Listed(20);
  panel->Open(&p);
  ASSERT_TRUE(panel->isOpen());
  EXPECT_TRUE(ui->blockingUI());
  EXPECT_FALSE(selectable->description.isOpen());
  EXPECT_EQ(panel->iconImage->sprite, "Icons/Socks/Sock_Blue");
  EXPECT_EQ(Text(panel->costTxt), "12.50");
  EXPECT_EQ(Text(panel->priceTxt), "20.00");
  EXPECT_EQ(Text(panel->profitTxt), "7.50");
  EXPECT_EQ(Text(panel->marketPriceTxt), "15.00");
  EXPECT_FLOAT_EQ(panel->slider->maxValue, 20.f);
  EXPECT_FLOAT_EQ(panel->slider->value(), 20.f);
  EXPECT_FLOAT_EQ(panel->oldPrice, 20.f);

  panel->Open(nullptr);  // no record: the panel stays as it is
  EXPECT_FLOAT_EQ(panel->price, 20.f);
}

// The paid part starts at 90 % of the slider's maximum: above 18 of 20, or above 108 of 120 after
// a flash. The border itself is still free, prices between it and the maximum cost 1, and the
// maximum costs 2.
TEST_F(EnterPricesTest, EnergyFollowsTheTopTenthOfTheRange) {
  struct Case {
    bool flashed;
    float value;
    int energy;
  };
  const Case cases[] = {{false, 18, 0}, {false, 18.5f, 1}, {false, 20, 2}, {true, 20, 0},
                        {true, 108, 0}, {true, 110, 1},    {true, 120, 2}, {true, 119.9f, 1}};
  // 15 is none of the tested prices. An unchanged price would show "0" in the energy text whatever
  // its place in the range.
  const MyProduct p = Listed(15);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flashed " << c.flashed << ", price " << c.value);
    // Open has to undo the flash of the case before: each flashed case presses the button anew and
    // expects a maximum of 120 again.
    panel->Open(&p);
    if (c.flashed) {
      panel->flashButton->Press();
      EXPECT_FLOAT_EQ(panel->slider->maxValue, 120.f);
    }
    panel->slider->SetValue(c.value);  // as a drag would
    EXPECT_FLOAT_EQ(panel->price, c.value);
    EXPECT_EQ(panel->totalEnergy, c.energy);
    EXPECT_EQ(Text(panel->energyTxt), std::to_string(c.energy));
  }
}

// The cost depends on the maximum as well as the price, so Flash has to recount although the
// slider was not moved: 20 costs 2 out of 20 and nothing out of 120.
TEST_F(EnterPricesTest, FlashLastsUntilTheNextOpenAndRecountsTheCurrentPrice) {
  const MyProduct p = Listed(20);
  panel->Open(&p);
  EXPECT_EQ(panel->totalEnergy, 2);
  panel->Flash();
  EXPECT_EQ(panel->totalEnergy, 0);           // 20 is far below the raised maximum
  EXPECT_FALSE(panel->flashButton->Press());  // once per opening
  panel->Close();
  panel->Open(&p);
  EXPECT_FLOAT_EQ(panel->slider->maxValue, 20.f);
  EXPECT_EQ(panel->totalEnergy, 2);
  EXPECT_TRUE(panel->flashButton->Press());
}

// A price of 20 out of 20 would cost 2 as a new choice, but it is what the panel opened with, so
// the wallet keeps its 5. The save still counts as done: priceChanged fires once and the product
// is let go.
TEST_F(EnterPricesTest, KeepingThePriceIsFreeEvenAtTheMaximum) {
  SetEnergy(5);
  int raised = 0;
  GameActions::Instance()->priceChanged.Add([&] { ++raised; });
  const MyProduct p = Listed(20);
  panel->Open(&p);
  panel->okButton->Press();
  EXPECT_FALSE(panel->isOpen());
  EXPECT_FLOAT_EQ(ui->energyController.getTotalMoney(), 5.f);
  EXPECT_FLOAT_EQ(Stored(p), 20.f);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(panel->product.has_value());
}

// The energy text is what OK would charge: an unchanged price is free, wherever it sits.
TEST_F(EnterPricesTest, EnergyTextShowsWhatOkWouldChargeNow) {
  const MyProduct p = Listed(19);  // within the paid tenth
  panel->Open(&p);
  // Two separate figures: totalEnergy rates the place of the price, and 19 lies between 18 and 20,
  // while the text shows the charge for leaving it at 19, which is nothing.
  EXPECT_EQ(panel->totalEnergy, 1);
  EXPECT_EQ(Text(panel->energyTxt), "0");
  panel->slider->SetValue(20);
  EXPECT_EQ(Text(panel->energyTxt), "2");
  panel->slider->SetValue(19);  // back where it opened
  EXPECT_EQ(Text(panel->energyTxt), "0");
  panel->Flash();
  EXPECT_EQ(Text(panel->energyTxt), "0");
  panel->slider->SetValue(115);
  EXPECT_EQ(Text(panel->energyTxt), "1");
}

// The strip under the paid part of the track starts where prices start to cost: 90 % of the
// maximum, on a track that runs from the cost.
TEST_F(EnterPricesTest, EnergyStripFollowsTheMaximum) {
  const MyProduct p = Listed(15);  // cost 12.5, maximum 20
  auto start = [&] { return panel->energyZone->anchorMin.x; };
  panel->Open(&p);
  ASSERT_TRUE(panel->energyZone && panel->energyZoneIcon);
  // With cost 12.5 and maximum 20 the paid part starts at 18, so the strip begins at 5.5 / 7.5,
  // about 0.733 of the track.
  EXPECT_NEAR(start(), (18.f - 12.5f) / (20.f - 12.5f), 1e-5f);
  EXPECT_FLOAT_EQ(panel->energyZone->anchorMax.x, 1.f);
  // The icon sits in the middle of the strip, here at about 0.867.
  EXPECT_NEAR(panel->energyZoneIcon->anchorMin.x, (start() + 1.f) / 2, 1e-5f);
  panel->Flash();
  EXPECT_NEAR(start(), (108.f - 12.5f) / (120.f - 12.5f), 1e-5f);
  panel->Close();
  panel->Open(&p);
  EXPECT_NEAR(start(), (18.f - 12.5f) / (20.f - 12.5f), 1e-5f);
}

// From 5 energy, 19 takes 1 and leaves 4; 20 then takes 2 and leaves 2.
TEST_F(EnterPricesTest, ATopPriceIsPaidWithEnergy) {
  SetEnergy(5);
  const MyProduct p = Listed(15);
  panel->Open(&p);
  panel->slider->SetValue(19);
  panel->Save();
  EXPECT_FLOAT_EQ(ui->energyController.getTotalMoney(), 4.f);
  EXPECT_FLOAT_EQ(Stored(p), 19.f);

  panel->Open(&p);
  panel->slider->SetValue(20);
  panel->Save();
  EXPECT_FLOAT_EQ(ui->energyController.getTotalMoney(), 2.f);
  EXPECT_FLOAT_EQ(Stored(p), 20.f);
}

TEST_F(EnterPricesTest, WithoutEnergyOnlyFreePricesAreSaved) {
  SetEnergy(0);
  const MyProduct p = Listed(15);
  panel->Open(&p);
  panel->slider->SetValue(17);
  panel->Save();
  EXPECT_FLOAT_EQ(Stored(p), 17.f);  // an empty wallet would refuse even 0: it is not asked

  panel->Open(&p);
  panel->slider->SetValue(19);
  panel->Save();
  EXPECT_FALSE(panel->isOpen());
  EXPECT_FLOAT_EQ(Stored(p), 17.f);
  // A refused save closes the panel but keeps the product, unlike a successful one, which clears
  // it.
  EXPECT_TRUE(panel->product.has_value());
  EXPECT_TRUE(selectable->description.isOpen());
  EXPECT_EQ(selectable->description.text(), "Not Enough Energy");
  // The two steps bracket the message's life: still there after 0.9 s, gone by 1.1 s.
  world->Step(0.9);
  EXPECT_TRUE(selectable->description.isOpen());
  world->Step(0.2);
  EXPECT_FALSE(selectable->description.isOpen());
}

TEST_F(EnterPricesTest, AStoredPriceAboveTheMaximumIsPulledDownAndStoredFree) {
  SetEnergy(5);
  const MyProduct p = Listed(60);  // set earlier with the flash button
  panel->Open(&p);
  EXPECT_FLOAT_EQ(panel->price, 20.f);
  EXPECT_EQ(Text(panel->priceTxt), "20.00");
  // The price now differs from the stored 60 and sits at the maximum, yet being pulled down is not
  // charged as a change.
  panel->Save();
  EXPECT_FLOAT_EQ(Stored(p), 20.f);
  EXPECT_FLOAT_EQ(ui->energyController.getTotalMoney(), 5.f);
}

TEST_F(EnterPricesTest, StepButtonsMoveWithinTheRangeAndClosingKeepsThePrice) {
  const MyProduct p = Listed(15);
  panel->Open(&p);
  auto* plus = world->Find("PricePlusButton")->GetComponent<eng::ui::Button>();
  auto* minus = world->Find("PriceMinusButton")->GetComponent<eng::ui::Button>();
  for (int i = 0; i < 3; ++i) plus->Press();
  EXPECT_FLOAT_EQ(panel->price, 15.3f);
  EXPECT_EQ(Text(panel->priceTxt), "15.30");
  EXPECT_EQ(Text(panel->profitTxt), "2.80");
  // A hundred steps of 0.1 would lead from 15.3 down to 5.3, so the stop at 12.5 comes from the
  // range.
  for (int i = 0; i < 100; ++i) minus->Press();
  EXPECT_FLOAT_EQ(panel->price, 12.5f);  // the slider starts at the cost
  EXPECT_EQ(Text(panel->profitTxt), "0.00");

  world->Find("PriceCloseButton")->GetComponent<eng::ui::Button>()->Press();
  EXPECT_FALSE(panel->isOpen());
  EXPECT_FLOAT_EQ(Stored(p), 15.f);
  // Blocking outlasts the panel for a moment: the world is still blocked right after closing and
  // free again by 1.1 s.
  EXPECT_TRUE(ui->blockingUI());
  world->Step(1.1);
  EXPECT_FALSE(ui->blockingUI());
}

}  // namespace
