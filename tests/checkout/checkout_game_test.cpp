// A sale in the real game, driven as a script would: a customer sent to the line, the station
// taken, the products tapped, the card or the cash taken, the amount keyed or the change laid out
// with the panels' buttons. (The experience point is the level controller's, tested with the
// counter's own scene.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/GameSession.h"

namespace {

class CheckoutGame : public testing_support::GameSession {
 protected:
  Json Counter() { return Ok(R"({"cmd":"world","name":"-"})")["counter"]; }
  Json Monitor() { return Ok(R"({"cmd":"world","name":"-"})")["monitor"]; }
  bool Active(const std::string& name) {
    const Json w = Ok(R"({"cmd":"world","name":")" + name + R"("})");
    for (const Json& o : w["objects"])
      if (o["name"] == name) return o["active"] == true;
    return false;
  }
  void Click(const std::string& name) { Ok(R"({"cmd":"click","ui":")" + name + R"("})"); }
};

TEST_F(CheckoutGame, ASaleFromTheLineToTheWallet) {
  int cards = 0, cashSales = 0;
  // Sales until both means of payment have been seen (the draw depends on the seed and on every
  // draw before it, the street's people's included).
  for (unsigned seed = 1; seed <= 12 && (cards == 0 || cashSales == 0 || seed <= 3); ++seed) {
    SCOPED_TRACE(seed);
    Start(4.0, seed);
    const Json before = Ok(R"({"cmd":"state"})");
    Ok(R"({"cmd":"checkoutCustomer","products":[11,21]})");
    EXPECT_EQ(Counter()["line"].size(), 1u);
    Ok(R"({"cmd":"aim","object":"CheckoutCounter"})");
    Ok(R"({"cmd":"step","seconds":0.1})");
    Ok(R"({"cmd":"tap","object":"CheckoutCounter"})");
    EXPECT_EQ(UiText("LeaveButtonLabel"), "<hidden>") << "shown only once in the station";
    Ok(R"({"cmd":"step","seconds":2.5})");
    EXPECT_EQ(Counter()["onCase"], true);
    EXPECT_NE(UiText("LeaveButtonLabel"), "<hidden>");
    EXPECT_EQ(UiElement("MoveStick"), nullptr) << "no sticks in the station";
    EXPECT_EQ(Counter()["toScan"], 2);
    for (const char* item : {"CounterItem0", "CounterItem1"}) {
      Ok(std::string(R"({"cmd":"tap","object":")") + item + R"("})");
      Ok(R"({"cmd":"step","seconds":0.3})");
    }
    const Json items = Counter()["items"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["scanned"], true);
    Ok(R"({"cmd":"step","seconds":2.5})");  // the products are gone back
    const std::string total = Monitor()["total"];
    const bool byCard = Active("Card");
    ++(byCard ? cards : cashSales);
    ASSERT_TRUE(byCard || Active("Cash"));
    Ok(std::string(R"({"cmd":"tap","object":")") + (byCard ? "Card" : "Cash") + R"("})");
    EXPECT_EQ(UiText("LeaveButtonLabel"), "<hidden>");
    if (byCard) {
      EXPECT_EQ(Monitor()["screen"], "card");
      for (char ch : total) Click(ch == '.' ? "KeypadDot" : std::string("KeypadKey") + ch);
      EXPECT_EQ(Monitor()["keyed"], total);
      EXPECT_EQ(UiText("KeypadText"), total);
      Click("KeypadEnter");
    } else {
      EXPECT_EQ(Monitor()["screen"], "cash");
      // Lays out the change with the fewest pieces.
      long change = std::lround(std::stod(Monitor()["change"].get<std::string>()) * 100);
      const std::pair<long, const char*> pieces[] = {
          {10000, "CashNote100"}, {5000, "CashNote50"}, {2000, "CashNote20"}, {1000, "CashNote10"},
          {500, "CashNote5"},     {100, "CashNote1"},   {50, "CashCoin50"},   {25, "CashCoin25"},
          {10, "CashCoin10"},     {5, "CashCoin5"},     {1, "CashCoin1"}};
      for (const auto& [cents, button] : pieces)
        for (; change >= cents; change -= cents) Click(button);
      EXPECT_EQ(Monitor()["giving"], Monitor()["change"]);
      EXPECT_EQ(Monitor()["givingRight"], true);
      Click("CashAccept");
    }
    const Json after = Ok(R"({"cmd":"state"})");
    EXPECT_EQ(
        std::lround(after["money"].get<double>() * 100),
        std::lround(before["money"].get<double>() * 100) + std::lround(std::stod(total) * 100));
    EXPECT_EQ(after["doing"], "EarnMoney");
    EXPECT_EQ(Counter()["serving"], nullptr);
    EXPECT_EQ(Monitor()["screen"], "take");
    EXPECT_NE(UiText("LeaveButtonLabel"), "<hidden>");
    Click("LeaveButton");
    Ok(R"({"cmd":"step","seconds":2.5})");
    EXPECT_EQ(Counter()["onCase"], false);
    EXPECT_NE(UiElement("MoveStick"), nullptr);
    Stop();
  }
  EXPECT_GT(cards, 0);
  EXPECT_GT(cashSales, 0);
}

}  // namespace
