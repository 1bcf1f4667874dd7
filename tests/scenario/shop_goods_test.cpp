// What the shop sells, played through the real game scene the way a player and a customer
// would: racks from the rack file, prices through the tickets, looks and taps, a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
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

namespace {

using Json = nlohmann::ordered_json;

// A saved product record as the game writes it; only id and name identify it.
std::string Record(int id, const std::string& name) {
  return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name +
         R"(","price":0,"costPrice":0,"marketPrice":0,"maxMarketPrice":0,"icon":"","myListId":-1,)"
         R"("localPos":{"x":0,"y":0,"z":0},"scaleOnCase":{"x":1,"y":1,"z":1},)"
         R"("rotate":{"x":0,"y":0,"z":0},"canSell":true})";
}
std::string Shelf(const std::string& record, int count) {
  std::string s = R"({"products":[)";
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + record;
  return s + "]}";
}
// A rack line facing the aisle from the back wall (turned half round).
std::string Rack(int standId, int keyId, float x, float z,
                 const std::vector<std::string>& shelves) {
  std::string s = R"({"standId":)" + std::to_string(standId) + R"(,"keyId":)" +
                  std::to_string(keyId) + R"(,"position":{"x":)" + std::to_string(x) +
                  R"(,"y":0,"z":)" + std::to_string(z) +
                  R"(},"rotation":{"x":0,"y":1,"z":0,"w":0},"shelfsData":[)";
  for (std::size_t i = 0; i < shelves.size(); ++i) s += (i ? "," : "") + shelves[i];
  return s + "]}";
}

class ShopGoods : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    std::filesystem::create_directories(SaveFolder());
    const std::string sneaker = Record(1, "Canvas Sneaker"), socks = Record(11, "Cotton Socks"),
                      gone = Record(99, "Discontinued Clog"), empty = Shelf(sneaker, 0);
    std::ofstream(RackFile()) << Rack(1, 0, -0.3f, -7.4f, {Shelf(sneaker, 3), empty, empty, empty})
                              << "\n"
                              << Rack(1, 1, 1.7f, -7.4f, {empty, Shelf(sneaker, 2), empty, empty})
                              << "\n"
                              << Rack(2, 2, 3.7f, -7.4f,
                                      {Shelf(socks, 4), Shelf(gone, 2), empty, empty})
                              << "\n";
  }
  std::string RackFile() const { return SaveFolder() + "dataController.json"; }
  std::string Read(const std::string& path) const {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  Json Send(const std::string& line) { return Ok(line); }
  Json World() { return Send(R"({"cmd":"world","name":"-"})"); }
  // rack name -> shelf index -> price shown, for the visible tickets.
  std::string TicketOn(const std::string& rack, int shelf) {
    const Json w = World();
    for (const Json& t : w["tickets"])
      if (t["rack"] == rack && t["shelf"] == "Shelf" + std::to_string(shelf))
        return t["visible"] == true ? t["price"].get<std::string>() : "<hidden>";
    return "<none>";
  }
  std::string UiText(const std::string& name) {
    const Json ui = Send(R"({"cmd":"ui"})");
    for (const Json& e : ui["elements"])
      if (e["name"] == name) return e["text"];
    return "<hidden>";
  }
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
  void OpenPanelOn(const std::string& ticket) {
    Send(R"({"cmd":"aim","object":")" + ticket + R"("})");
    Send(R"({"cmd":"tap","object":")" + ticket + R"(","hold":0.1})");
    Step(0.05);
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
  EXPECT_EQ(TicketOn("ShoeWall0", 0), "20.00");
  EXPECT_EQ(TicketOn("ShoeWall1", 1), "20.00");
  EXPECT_EQ(TicketOn("SockHatRack2", 0), "4.00");
  EXPECT_EQ(TicketOn("ShoeWall0", 1), "<hidden>");
  EXPECT_EQ(TicketOn("SockHatRack2", 1), "<hidden>");
  // Customers walk round them: the floor under a rack is off the walkable surface.
  auto* nav = game->world().service<eng::NavSurface>();
  ASSERT_NE(nav, nullptr);
  EXPECT_FALSE(nav->SamplePosition({1.7f, 0.f, -7.4f}, 0.1f).has_value());
  EXPECT_TRUE(nav->SamplePosition({1.7f, 0.f, -6.2f}, 0.1f).has_value());
}

TEST_F(ShopGoods, ATicketTapSetsThePriceOfBothShelvesAndEnergyPaysForTheTop) {
  Start();
  const std::string ticket = "ShoeWall0/Shelf0/Ticket";
  Send(R"({"cmd":"aim","object":")" + ticket + R"("})");
  // A hold of a quarter second is not a tap.
  Send(R"({"cmd":"tap","object":")" + ticket + R"(","hold":0.25})");
  Step(0.05);
  EXPECT_EQ(UiText("PriceValueText"), "<hidden>");

  OpenPanelOn(ticket);
  EXPECT_EQ(Send(R"({"cmd":"state"})")["blockingUI"], true);
  EXPECT_EQ(UiText("PriceCostText"), "12.00");
  EXPECT_EQ(UiText("PriceMarketText"), "20.00");
  EXPECT_EQ(UiText("PriceValueText"), "20.00");
  EXPECT_EQ(UiText("PriceProfitText"), "8.00");
  EXPECT_EQ(UiText("PriceEnergyText"), "0");
  bool picture = false;
  const Json ui = Send(R"({"cmd":"ui"})");
  for (const Json& e : ui["elements"])
    if (e["name"] == "PriceIcon") picture = e["kind"] == "Image";
  EXPECT_TRUE(picture);
  // The top tenth of the 28.00 range costs 1, the top itself 2.
  Send(R"({"cmd":"set","ui":"PriceSlider","value":28})");
  EXPECT_EQ(UiText("PriceEnergyText"), "2");
  Send(R"({"cmd":"set","ui":"PriceSlider","value":26})");
  EXPECT_EQ(UiText("PriceEnergyText"), "1");
  EXPECT_EQ(UiText("PriceProfitText"), "14.00");
  Send(R"({"cmd":"click","ui":"PriceOkButton"})");
  Step(1.1);
  EXPECT_EQ(Send(R"({"cmd":"state"})")["energy"], 19.0);
  EXPECT_EQ(TicketOn("ShoeWall0", 0), "26.00");
  EXPECT_EQ(TicketOn("ShoeWall1", 1), "26.00");
  EXPECT_EQ(TicketOn("SockHatRack2", 0), "4.00");
  EXPECT_NE(Read(dir + "/Resources/Saves/productList.json").find("\"price\":26.0"),
            std::string::npos);

  // With too little energy the top price is refused for a second and nothing changes.
  Stop();
  eng::PrefStore::Open(dir + "/prefs.db")->SetFloat("energy", 1.f);
  Start();
  EXPECT_EQ(TicketOn("ShoeWall1", 1), "26.00");
  OpenPanelOn("ShoeWall1/Shelf1/Ticket");
  Send(R"({"cmd":"set","ui":"PriceSlider","value":28})");
  Send(R"({"cmd":"click","ui":"PriceOkButton"})");
  Step(0.9);  // the ticket's own hint going meanwhile leaves the message alone
  EXPECT_EQ(Description(), "Not Enough Energy");
  Step(0.2);
  EXPECT_NE(Description(), "Not Enough Energy");
  EXPECT_EQ(Send(R"({"cmd":"state"})")["energy"], 1.0);
  EXPECT_EQ(TicketOn("ShoeWall0", 0), "26.00");
  EXPECT_EQ(TicketOn("ShoeWall1", 1), "26.00");
}

TEST_F(ShopGoods, HintsAndOutlinesGoAShortWhileAfterLookingAway) {
  Start();
  // An empty shelf, hands empty: the furniture hint, no outline; gone 0.1 s after.
  Send(R"({"cmd":"aim","object":"ShoeWall1/Shelf2"})");
  Step(0.05);
  EXPECT_EQ(Description(), "Hold to move the furniture");
  Send(R"({"cmd":"aim","object":"GarbageBin"})");
  Step(0.05);
  EXPECT_EQ(Description(), "Hold to move the furniture");
  Step(0.1);
  EXPECT_TRUE(Description().is_null());

  // A ticket: its hint and outline stay half a second.
  const std::string ticket = "ShoeWall0/Shelf0/Ticket";
  Send(R"({"cmd":"aim","object":")" + ticket + R"("})");
  Step(0.05);
  EXPECT_EQ(Description(), "Tap to change the price");
  EXPECT_TRUE(Outlined(ticket));
  Send(R"({"cmd":"aim","object":"GarbageBin"})");
  Step(0.35);
  EXPECT_EQ(Description(), "Tap to change the price");
  EXPECT_TRUE(Outlined(ticket));
  Step(0.25);
  EXPECT_TRUE(Description().is_null());
  EXPECT_FALSE(Outlined(ticket));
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
  const std::string file = Read(RackFile());
  std::size_t at = 0;
  int gone = 0;
  while ((at = file.find("Discontinued Clog", at)) != std::string::npos) ++gone, ++at;
  EXPECT_EQ(gone, 2);
}

}  // namespace
