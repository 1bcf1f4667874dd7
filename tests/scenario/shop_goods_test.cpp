// What the shop sells, played through the real game scene the way a player and a customer
// would: racks from the rack file, prices through the tickets, looks and taps, a restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/platform/PrefStore.h"
#include "engine/scene/Outline.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Rack.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using Json = nlohmann::ordered_json;
using testing_support::kHalfTurn;
using testing_support::ProductRecord;
using testing_support::RackRecord;

constexpr const char* kSneakerTicket = "ShoeWall0/Shelf0/Ticket";

// Sneakers on two shelves of one rack and on a shelf of another; socks and a product the
// catalogue no longer has on a sock rack. The records carry no prices: those come from the
// catalogue (sneakers cost 12.00, sell at 20.00, at most 28.00) and the price list.
class ShopGoods : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    const game::MyProduct sneaker = ProductRecord(1, "Canvas Sneaker", 0.f),
                          socks = ProductRecord(11, "Cotton Socks", 0.f),
                          gone = ProductRecord(99, "Discontinued Clog", 0.f);
    const auto n = [](const game::MyProduct& p, int count) {
      return std::vector<game::MyProduct>(static_cast<std::size_t>(count), p);
    };
    testing_support::WriteRackFile(
        SaveFolder(),
        {RackRecord(1, 0, {-0.3f, 0.f, -7.4f}, {n(sneaker, 3), {}, n(sneaker, 1), {}}, kHalfTurn),
         RackRecord(1, 1, {1.7f, 0.f, -7.4f}, {{}, n(sneaker, 2), {}, {}}, kHalfTurn),
         RackRecord(2, 2, {3.7f, 0.f, -7.4f}, {n(socks, 4), n(gone, 2), {}, {}}, kHalfTurn)});
  }
  std::string RackFile() const {
    return testing_support::ReadSave(SaveFolder(), game::JsonFileNames::dataController);
  }
  Json Send(const std::string& line) { return Ok(line); }
  Json World() { return Send(R"({"cmd":"world","name":"-"})"); }
  Json State() { return Send(R"({"cmd":"state"})"); }
  Json Description() { return World()["description"]; }
  bool Outlined(const std::string& path) {
    const std::size_t slash = path.find('/');
    eng::GameObject* g = game->world().Find(path.substr(0, slash));
    if (g) g = g->Find(path.substr(slash + 1));
    if (!g) return false;
    std::vector<eng::Outline*> outlines;
    g->GetComponentsInChildren(outlines);
    for (const eng::Outline* o : outlines)
      if (o->enabled() && o->width > 0) return true;
    return false;
  }
  void Step(double s) { Send(R"({"cmd":"step","seconds":)" + std::to_string(s) + "}"); }
  void Aim(const std::string& object) { Send(R"({"cmd":"aim","object":")" + object + R"("})"); }
  void OpenPanelOn(const std::string& ticket) {
    Aim(ticket);
    Send(R"({"cmd":"tap","object":")" + ticket + R"(","hold":0.1})");
    Step(0.05);
  }
  void SetPrice(double value) {
    Send(R"({"cmd":"set","ui":"PriceSlider","value":)" + Json(value).dump() + "}");
  }
  // Saves the panel's price and waits for the panel to be gone.
  void SavePrice() {
    Send(R"({"cmd":"click","ui":"PriceOkButton"})");
    Step(1.1);
  }
  // The prices on the sneakers' three shelves and on the socks' one.
  std::vector<std::string> Tickets() {
    return {TicketOn("ShoeWall0", 0), TicketOn("ShoeWall0", 2), TicketOn("ShoeWall1", 1),
            TicketOn("SockHatRack2", 0)};
  }
};

TEST_F(ShopGoods, SavedRacksStandWithTheirProductsAndTicketsShowMarketPrices) {
  Start();
  const Json racks = World()["racks"];
  ASSERT_EQ(racks.size(), 3u);
  const char* names[] = {"ShoeWall0", "ShoeWall1", "SockHatRack2"};
  const float xs[] = {-0.3f, 1.7f, 3.7f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(racks[i]["name"], names[i]);
    EXPECT_NEAR(racks[i]["position"]["x"].get<float>(), xs[i], 1e-4);
    EXPECT_NEAR(racks[i]["position"]["z"].get<float>(), -7.4f, 1e-4);
    EXPECT_NEAR(std::abs(racks[i]["rotation"]["y"].get<float>()), 1.f, 1e-4);
  }
  EXPECT_EQ(racks[0]["shelves"][0]["count"], 3);
  EXPECT_EQ(racks[1]["shelves"][1]["count"], 2);
  EXPECT_EQ(racks[2]["shelves"][0]["count"], 4);
  EXPECT_TRUE(racks[2]["shelves"][1]["productId"].is_null());  // no longer in the catalogue
  EXPECT_EQ(Tickets(), (std::vector<std::string>{"20.00", "20.00", "20.00", "4.00"}));
  EXPECT_EQ(TicketOn("ShoeWall0", 1), "<hidden>");
  EXPECT_EQ(TicketOn("SockHatRack2", 1), "<hidden>");
  // Customers walk round them: the floor under a rack is off the walkable surface.
  auto* nav = game->world().service<eng::NavSurface>();
  ASSERT_NE(nav, nullptr);
  EXPECT_FALSE(nav->SamplePosition({1.7f, 0.f, -7.4f}, 0.1f).has_value());
  EXPECT_TRUE(nav->SamplePosition({1.7f, 0.f, -6.2f}, 0.1f).has_value());
}

TEST_F(ShopGoods, AHoldOnATicketIsNoTap) {
  Start();
  Aim(kSneakerTicket);
  Send(std::string(R"({"cmd":"tap","object":")") + kSneakerTicket + R"(","hold":0.25})");
  Step(0.05);
  EXPECT_EQ(UiText("PriceValueText"), "<hidden>");
  EXPECT_EQ(State()["doing"], "none");
}

TEST_F(ShopGoods, ATappedTicketOpensThePanelOnItsProduct) {
  Start();
  OpenPanelOn(kSneakerTicket);
  const Json state = State();
  EXPECT_EQ(state["doing"], "ClickTicket");
  EXPECT_EQ(state["blockingUI"], true);
  EXPECT_EQ(UiText("PriceCostText"), "12.00");
  EXPECT_EQ(UiText("PriceMarketText"), "20.00");
  EXPECT_EQ(UiText("PriceValueText"), "20.00");
  EXPECT_EQ(UiText("PriceProfitText"), "8.00");
  EXPECT_EQ(UiText("PriceEnergyText"), "0");
  EXPECT_EQ(UiElement("PriceIcon").value("kind", ""), "Image");
}

TEST_F(ShopGoods, TheTopTenthOfTheRangeCostsEnergy) {
  Start();
  OpenPanelOn(kSneakerTicket);
  // The range runs from the cost to the top, 12.00 to 28.00.
  const struct {
    double value;
    const char *shown, *profit, *energy;
  } cases[] = {{20, "20.00", "8.00", "0"},
               {26, "26.00", "14.00", "1"},
               {28, "28.00", "16.00", "2"},
               {100000, "28.00", "16.00", "2"}};  // pulled past the end: the top
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SetPrice(c.value);
    EXPECT_EQ(UiText("PriceValueText"), c.shown);
    EXPECT_EQ(UiText("PriceProfitText"), c.profit);
    EXPECT_EQ(UiText("PriceEnergyText"), c.energy);
  }
}

TEST_F(ShopGoods, ASavedPriceReachesEveryShelfOfTheProductAndIsPaidWithEnergy) {
  Start();
  const struct {
    double value;
    const char *shown, *stored;
    double energy;  // left afterwards, from 20
  } saves[] = {{26, "26.00", R"("price":26.0)", 19}, {100000, "28.00", R"("price":28.0)", 17}};
  for (const auto& c : saves) {
    SCOPED_TRACE(c.value);
    OpenPanelOn(kSneakerTicket);
    SetPrice(c.value);
    SavePrice();
    const Json state = State();
    EXPECT_EQ(state["energy"], c.energy);
    EXPECT_EQ(state["blockingUI"], false);
    EXPECT_EQ(UiText("PriceValueText"), "<hidden>");
    EXPECT_EQ(Tickets(), (std::vector<std::string>{c.shown, c.shown, c.shown, "4.00"}));
    EXPECT_NE(
        testing_support::ReadSave(SaveFolder(), game::JsonFileNames::productList).find(c.stored),
        std::string::npos);
  }
  Start();  // the price list keeps it
  EXPECT_EQ(Tickets(), (std::vector<std::string>{"28.00", "28.00", "28.00", "4.00"}));
}

TEST_F(ShopGoods, WithTooLittleEnergyTheTopPriceIsRefusedForASecond) {
  eng::PrefStore::Open(dir + "/prefs.db")->SetFloat("energy", 1.f);
  Start();
  OpenPanelOn("ShoeWall1/Shelf1/Ticket");
  SetPrice(28);
  Send(R"({"cmd":"click","ui":"PriceOkButton"})");
  Step(0.9);  // the ticket's own hint going meanwhile leaves the message alone
  EXPECT_EQ(Description(), "Not Enough Energy");
  Step(0.2);
  EXPECT_NE(Description(), "Not Enough Energy");
  EXPECT_EQ(State()["energy"], 1.0);
  EXPECT_EQ(Tickets(), (std::vector<std::string>{"20.00", "20.00", "20.00", "4.00"}));
}

TEST_F(ShopGoods, HintsAndOutlinesGoAShortWhileAfterLookingAway) {
  Start();
  const struct {
    const char* target;
    const char* hint;
    bool outlined;
    const char* rack;  // the whole rack lights up when a hold would pick it up
    bool rackOutlined;
    double stays, goneBy;  // after looking away
  } looks[] = {
      // An empty shelf, hands empty: the furniture hint; the rack lights up, not the shelf.
      {"ShoeWall1/Shelf2", "Hold to move the furniture", false, "ShoeWall1/Model", true, 0.05,
       0.15},
      // A ticket: its hint and outline stay half a second; its rack stays dark.
      {"ShoeWall0/Shelf0/Ticket", "Tap to change the price", true, "ShoeWall0/Model", false, 0.35,
       0.6},
  };
  for (const auto& l : looks) {
    SCOPED_TRACE(l.target);
    Aim(l.target);
    Step(0.05);
    EXPECT_EQ(Description(), l.hint);
    EXPECT_EQ(Outlined(l.target), l.outlined);
    EXPECT_EQ(Outlined(l.rack), l.rackOutlined);
    Aim("GarbageBin");
    Step(l.stays);
    EXPECT_EQ(Description(), l.hint);
    EXPECT_EQ(Outlined(l.target), l.outlined);
    EXPECT_EQ(Outlined(l.rack), l.rackOutlined);
    Step(l.goneBy - l.stays);
    EXPECT_TRUE(Description().is_null());
    EXPECT_FALSE(Outlined(l.target));
    EXPECT_FALSE(Outlined(l.rack));
  }
}

TEST_F(ShopGoods, ACustomerTakingProductsIsThereAfterARestart) {
  Start();
  auto* rack = game->world().Find("SockHatRack2")->GetComponent<game::Rack>();
  ASSERT_NE(rack, nullptr);
  int taken = 0;
  // Five random shelves a try, only one of them stocked: a try may come back empty.
  for (int i = 0; i < 60 && taken < 3; ++i)
    if (game::ProductBehaviour* p = rack->GetProduct(5)) {
      game->world().Destroy(p->gameObject());  // into the customer's bag
      ++taken;
    }
  EXPECT_EQ(taken, 3);
  Step(0.1);
  Start();
  const Json racks = World()["racks"];
  ASSERT_EQ(racks.size(), 3u);
  EXPECT_EQ(racks[2]["shelves"][0]["count"], 1);
  EXPECT_EQ(racks[0]["shelves"][0]["count"], 3);
  // The products no longer sold stay in their record.
  const std::string file = RackFile();
  std::size_t at = 0;
  int gone = 0;
  while ((at = file.find("Discontinued Clog", at)) != std::string::npos) ++gone, ++at;
  EXPECT_EQ(gone, 2);
}

}  // namespace
