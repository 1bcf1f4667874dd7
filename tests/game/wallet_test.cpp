#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "game/coin/MoneyController.h"
#include "support/GameFixture.h"

namespace {

using game::FormatAmount;
using game::MoneyController;

class WalletTest : public testing_support::GameFixture {
 protected:
  MoneyController Wallet(float start, bool decimal) {
    MoneyController w;
    w.dataNames = game::DataNames::money;
    w.activeValue = start;
    w.isDecimal = decimal;
    auto* g = world->CreateObject("texts");
    total = g->AddComponent<eng::ui::Text>();
    current = g->AddComponent<eng::ui::Text>();
    w.totalMoneyText = {total};
    w.currentMoneyTexts = {current};
    return w;
  }
  eng::ui::Text* total = nullptr;
  eng::ui::Text* current = nullptr;
};

TEST_F(WalletTest, FreshInstallSeedsStartAmountAndShowsIt) {
  auto w = Wallet(200, false);
  w.Start();
  EXPECT_FLOAT_EQ(prefs->GetFloat("money"), 200.f);
  EXPECT_EQ(total->text, "200");
  EXPECT_EQ(current->text, "0");
  auto d = Wallet(200, true);
  d.Start();
  EXPECT_EQ(total->text, "200.00");
  EXPECT_EQ(current->text, "0.00");
}

TEST_F(WalletTest, SpendingRules) {
  auto w = Wallet(50, false);
  w.Start();
  EXPECT_TRUE(w.SpendMoney(50));
  EXPECT_FLOAT_EQ(w.getTotalMoney(), 0.f);
  EXPECT_FALSE(w.SpendMoney(0));  // an empty wallet refuses even a payment of 0
  w.AddMoneyTotal(10);
  EXPECT_FALSE(w.SpendMoney(10.5f));
  EXPECT_FLOAT_EQ(w.getTotalMoney(), 10.f);
  EXPECT_TRUE(w.SpendMoney(0));
  EXPECT_TRUE(w.SpendMoney(2.5f));
  EXPECT_EQ(total->text, "7.5");
}

TEST_F(WalletTest, AddingTouchesOnlyTheTotalTexts) {
  prefs->SetFloat("money", 0);
  auto w = Wallet(200, true);
  w.Start();
  current->text = "untouched";
  w.AddMoneyTotal(7.25f);
  EXPECT_FLOAT_EQ(w.getTotalMoney(), 7.25f);
  EXPECT_EQ(total->text, "7.25");
  EXPECT_EQ(current->text, "untouched");
  w.AddMoney(3);
  EXPECT_EQ(current->text, "untouched");  // AddMoney stores and writes nothing
  EXPECT_FLOAT_EQ(w.getTotalMoney(), 7.25f);
  w.SpendMoney(1);  // spending rewrites the current texts as well
  EXPECT_EQ(current->text, "3.00");
  w.AddMoneyTotal(-100);  // no floor when adding
  EXPECT_FLOAT_EQ(w.getTotalMoney(), -93.75f);
}

TEST_F(WalletTest, TwoWalletsOnOneKeyAgree) {
  auto a = Wallet(100, false);
  auto b = Wallet(100, false);
  a.Start();
  b.Start();
  a.AddMoneyTotal(5);
  EXPECT_FLOAT_EQ(b.getTotalMoney(), 105.f);
}

TEST(FormatAmount, DecimalAndGeneralForms) {
  const struct {
    float v;
    bool decimal;
    const char* text;
  } table[] = {
      {12.5f, true, "12.50"}, {12.5f, false, "12.5"}, {250, false, "250"},         {0, false, "0"},
      {0.1f, false, "0.1"},   {2.125f, true, "2.12"}, {1234.567f, true, "1234.57"}};
  for (auto& c : table) EXPECT_EQ(FormatAmount(c.v, c.decimal), c.text) << c.v;
}

}  // namespace
