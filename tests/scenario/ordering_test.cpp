// The ordering laptop, the garbage bin and the box remover, played through the real game scene
// as a player would: the screen's own buttons, the bin's mouth, the remover and its refill ad.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameActions.h"
#include "game/player/Player.h"
#include "game/stock/Box.h"
#include "game/stock/Laptop.h"
#include "game/stock/SelectableObject.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using Json = nlohmann::ordered_json;
using game::JsonFileNames;

// Cotton socks (A, 12 a box at 2) and beach flip-flops (B, 8 a box at 3): 24 a box each.
constexpr int kSocks = 11;
constexpr int kFlipFlops = 21;
constexpr int kStripedSocks = 12;  // needs license2
constexpr float kExactMoney = 4 * 24.f;

class Ordering : public testing_support::GameSession {
 protected:
  void Store(const std::string& key, float money, int level = 0) {
    auto store = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(store);
    if (!key.empty()) {
      ASSERT_TRUE(store->SetInt(key, 1));
    }
    if (money >= 0) {
      ASSERT_TRUE(store->SetFloat("money", money));
    }
    if (level > 0) {
      ASSERT_TRUE(store->SetInt("levelIndex", level));
    }
  }
  void OpenLaptop() {
    Ok(R"({"cmd":"aim","object":"Laptop"})");
    Ok(R"({"cmd":"tap","object":"Laptop"})");
    Ok(R"({"cmd":"step","seconds":0.1})");
  }
  void Click(const std::string& name) { Ok(R"({"cmd":"click","ui":")" + name + R"("})"); }
  std::string Card(int id, const std::string& part) {
    return "StoreCard" + std::to_string(id) + part;
  }
  Json World() { return Ok(R"({"cmd":"world","name":"-"})"); }
  Json State() { return Ok(R"({"cmd":"state"})"); }
  std::vector<int> OnTheirWay() {
    std::vector<int> ids;
    const Json world = World();
    for (const Json& b : world["boxes"])
      if (b["state"] == "onItsWay") ids.push_back(b["productId"]);
    return ids;
  }
  // Plays until the boxes on their way have arrived.
  void AllArrived(int limit = 120) {
    for (int s = 0; s < limit && !OnTheirWay().empty(); ++s) Ok(R"({"cmd":"step","seconds":1})");
    ASSERT_TRUE(OnTheirWay().empty());
  }
  std::vector<game::Box*> Boxes() {
    std::vector<game::Box*> out;
    for (game::Box* b : game->world().FindObjectsOfType<game::Box>(false))
      if (!b->gameObject()->pendingDestroy()) out.push_back(b);
    return out;
  }
  // Takes every product out of the box, as the hand button would put them on shelves.
  static void Empty(game::Box* box) {
    while (box->canGive())
      if (game::ProductBehaviour* p = box->give()) p->world().Destroy(p->gameObject());
  }
  void Hold(game::Box* box) {
    game::Player::Instance()->selectableObject =
        box ? box->gameObject()->GetComponent<game::SelectableObject>() : nullptr;
  }
};

TEST_F(Ordering, ThreeBoxesOfOneAndOneOfAnotherBoughtWithExactMoneyThroughTheScreen) {
  Store("", kExactMoney);
  Start();
  EXPECT_EQ(UiElement("ShopPanel"), nullptr) << "hidden until the laptop is tapped";
  OpenLaptop();
  Json s = State();
  EXPECT_EQ(s["doing"], "ShopOpen");
  EXPECT_EQ(s["blockingUI"], true);
  EXPECT_NE(UiElement("StoreCard11"), nullptr);

  // The card: 24 for one box, 72 for three; minus never goes below one.
  EXPECT_EQ(UiText(Card(kSocks, "Price")), "24");
  Click(Card(kSocks, "Minus"));
  EXPECT_EQ(UiText(Card(kSocks, "Amount")), "1");
  Click(Card(kSocks, "Plus"));
  Click(Card(kSocks, "Plus"));
  Click(Card(kSocks, "Plus"));
  Click(Card(kSocks, "Minus"));
  EXPECT_EQ(UiText(Card(kSocks, "Amount")), "3");
  EXPECT_EQ(UiText(Card(kSocks, "Price")), "72");
  Click(Card(kSocks, "Add"));
  EXPECT_EQ(UiText(Card(kSocks, "Amount")), "1") << "the card starts again at one box";
  EXPECT_EQ(UiText(Card(kSocks, "Price")), "24");
  Click(Card(kFlipFlops, "Add"));
  EXPECT_EQ(UiText("CartTotal"), "96");
  EXPECT_EQ(UiText("CartCount"), "4 boxes");
  EXPECT_EQ(World()["cart"]["boxes"], Json::parse("[11,11,11,21]"));

  // One box more than the money pays for: nothing bought, the cart kept, a message.
  Click(Card(kFlipFlops, "Add"));
  Click("CartBuyButton");
  EXPECT_EQ(UiText("StoreMessageText"), "Not Enough Money");
  EXPECT_EQ(State()["money"], kExactMoney);
  EXPECT_EQ(World()["cart"]["totalPrice"], 120);
  EXPECT_TRUE(OnTheirWay().empty());
  EXPECT_TRUE(testing_support::ReadSaveLines(SaveFolder(), JsonFileNames::deliveryInfo).empty());
  Ok(R"({"cmd":"step","seconds":1.1})");
  EXPECT_EQ(UiElement("StoreMessageText"), nullptr) << "the message stays one second";

  Click("CartClearButton");
  EXPECT_EQ(UiText("CartTotal"), "0");
  EXPECT_EQ(UiText("CartCount"), "Cart empty");
  Click(Card(kSocks, "Plus"));
  Click(Card(kSocks, "Plus"));
  Click(Card(kSocks, "Add"));
  Click(Card(kFlipFlops, "Add"));
  Click("CartBuyButton");
  EXPECT_EQ(State()["money"], 0.0);
  EXPECT_EQ(UiText("CartTotal"), "0");
  EXPECT_EQ(World()["cart"]["boxes"], Json::array());
  EXPECT_EQ(OnTheirWay(), (std::vector<int>{kSocks, kSocks, kSocks, kFlipFlops}));
  const auto pending = testing_support::ReadSaveLines(SaveFolder(), JsonFileNames::deliveryInfo);
  ASSERT_EQ(pending.size(), 4u);
  EXPECT_NE(pending[2].find("\"productId\":11"), std::string::npos);
  EXPECT_NE(pending[3].find("\"productId\":21"), std::string::npos);

  // Closed, the screen lets the world go a second later; the cart would have stayed.
  Click("StoreCloseButton");
  EXPECT_EQ(UiElement("ShopPanel"), nullptr);
  Ok(R"({"cmd":"step","seconds":1.1})");
  EXPECT_EQ(State()["blockingUI"], false);
  // With an empty wallet even an empty cart is refused.
  OpenLaptop();
  Click("CartBuyButton");
  EXPECT_EQ(UiText("StoreMessageText"), "Not Enough Money");
}

TEST_F(Ordering, ALockedCardCannotBeAddedUntilItsLicenceIsOwned) {
  Store("", 500);
  Start();
  // A tap on the laptop does nothing unless the player looks at it from within reach.
  auto* laptop = game->world().Find("Laptop", true)->GetComponent<game::Laptop>();
  ASSERT_NE(laptop, nullptr);
  laptop->OnClick(1.f);
  Ok(R"({"cmd":"aim","object":"Laptop"})");
  laptop->OnClick(5.5f);
  EXPECT_EQ(UiElement("ShopPanel"), nullptr);
  EXPECT_EQ(World()["description"], "Tap to use it");
  OpenLaptop();
  EXPECT_EQ(UiText(Card(kStripedSocks, "LockText")), "REQUIRED license2");
  EXPECT_EQ(UiElement(Card(kSocks, "Lock")), nullptr) << "the first licence is owned";
  // Neither a press by name nor a finger on the button gets through the lock.
  const Json refused = Send(R"({"cmd":"click","ui":")" + Card(kStripedSocks, "Add") + R"("})");
  EXPECT_EQ(refused["ok"], false);
  EXPECT_NE(refused.value("error", std::string()).find("covered"), std::string::npos)
      << refused.dump();
  const Json add = UiElement(Card(kStripedSocks, "Add"));
  ASSERT_TRUE(add.is_object());
  const double x = add["rect"]["x"].get<double>() + add["rect"]["w"].get<double>() / 2;
  const double y = add["rect"]["y"].get<double>() + add["rect"]["h"].get<double>() / 2;
  Ok(R"({"cmd":"tap","x":)" + Json(x).dump() + R"(,"y":)" + Json(y).dump() + "}");
  EXPECT_EQ(World()["cart"]["boxes"], Json::array());
  EXPECT_EQ(Ok(R"({"cmd":"prefs"})").dump().find("\"license2\""), std::string::npos)
      << "looking at a lock owns nothing";

  // Owned (as a licence bought in an earlier game left it), the card takes orders.
  Stop();
  Store("license2", -1);
  Start();
  OpenLaptop();
  EXPECT_EQ(UiElement(Card(kStripedSocks, "Lock")), nullptr);
  Click(Card(kStripedSocks, "Add"));
  EXPECT_EQ(World()["cart"]["boxes"], Json::parse("[12]"));
}

TEST_F(Ordering, TheBinTakesAnEmptyBoxForGoodAndAFullOneBouncesOff) {
  Store("", 500);
  Start();
  Ok(R"({"cmd":"order","productId":11,"count":2})");
  AllArrived();
  std::vector<game::Box*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  Empty(boxes[0]);

  // What looking at the bin says depends on what the hands hold.
  auto lookAtBin = [&](game::Box* held) {
    Ok(R"({"cmd":"aim","object":"LaptopDesk"})");  // something with no hint of its own
    Ok(R"({"cmd":"step","seconds":0.6})");
    Hold(held);
    Ok(R"({"cmd":"aim","object":"GarbageBin"})");
    return World()["description"];
  };
  EXPECT_EQ(lookAtBin(nullptr), nullptr) << "empty hands: no hint";
  EXPECT_EQ(lookAtBin(boxes[1]), "Only empty boxes");
  EXPECT_EQ(lookAtBin(boxes[0]), "Throw empty boxes to the trash");
  EXPECT_EQ(State()["doing"], "ForceToGarbage");
  Hold(nullptr);
  eng::GameObject* mouth = game->world().Find("GarbageTrigger", true);
  ASSERT_NE(mouth, nullptr);
  const eng::Vec3 over = mouth->position() + eng::Vec3(0.f, 0.5f, 0.f);
  boxes[1]->gameObject()->SetPosition(over + eng::Vec3(0.f, 0.f, 0.f));
  Ok(R"({"cmd":"step","seconds":2})");
  ASSERT_EQ(Boxes().size(), 2u) << "a box with products in it is not thrown away";
  boxes[1]->gameObject()->SetPosition({0.f, 0.5f, -3.f});  // out of the way again
  boxes[0]->gameObject()->SetPosition(over);
  Ok(R"({"cmd":"step","seconds":2})");
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u) << "the empty one went into the bin";
  EXPECT_EQ(State()["doing"], "DestroyBox");
  EXPECT_EQ(testing_support::ReadSaveLines(SaveFolder(), JsonFileNames::boxList).size(), 1u);
  Start();
  EXPECT_EQ(World()["boxes"].size(), 1u) << "and it does not come back";
}

TEST_F(Ordering, TheRemoverSpendsAChargeOnAnEmptyHeldBoxAndAnAdGivesTen) {
  Store("", 500, 2);
  Start();
  EXPECT_EQ(World()["remover"]["shown"], false) << "below level 3";
  game::GameActions::Instance()->levelUpHandler.Invoke(3);
  EXPECT_EQ(World()["remover"]["shown"], true) << "shown by the level-up to 3";
  Stop();
  Store("", -1, 3);
  Start();
  Json remover = World()["remover"];
  EXPECT_EQ(remover["shown"], true);
  EXPECT_EQ(remover["charges"], 3);
  EXPECT_EQ(UiText("removerCountText"), "3");

  Ok(R"({"cmd":"order","productId":11,"count":1})");
  AllArrived();
  ASSERT_EQ(Boxes().size(), 1u);
  game::Box* box = Boxes().front();
  Hold(box);
  Click("remover");
  Ok(R"({"cmd":"step","seconds":0.1})");
  EXPECT_EQ(World()["description"], "Box is Full You Cant Destroy");
  EXPECT_EQ(World()["remover"]["charges"], 3);
  Empty(box);
  Ok(R"({"cmd":"step","seconds":1})");
  Click("remover");
  Ok(R"({"cmd":"step","seconds":0.5})");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(game::Player::Instance()->selectableObject, nullptr);
  EXPECT_EQ(World()["remover"]["charges"], 2);
  EXPECT_TRUE(testing_support::ReadSaveLines(SaveFolder(), JsonFileNames::boxList).empty());

  // With no charge left the button offers ten for an ad.
  Stop();
  {
    auto store = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(store && store->SetInt("garbageUse", 0));
  }
  Start();
  EXPECT_EQ(UiElement("removerCount"), nullptr) << "the badge hides with no charge";
  EXPECT_NE(UiElement("removerAd"), nullptr);
  Click("remover");
  EXPECT_EQ(World()["remover"]["refillShown"], true);
  Click("RemoverAdButton");
  Ok(R"({"cmd":"ad","action":"watch"})");
  Ok(R"({"cmd":"step","seconds":0.5})");
  EXPECT_EQ(World()["remover"]["charges"], 10);
  EXPECT_EQ(UiText("removerCountText"), "10");
}

TEST_F(Ordering, TheBankPageButtonsPayWhatTheirAdsEarn) {
  Store("", 50);
  Start();
  OpenLaptop();
  Click("StoreTabBank");
  EXPECT_EQ(UiElement(Card(kSocks, "")), nullptr) << "the product cards are on their own page";
  Click("BankMoneyButton");
  EXPECT_EQ(State()["ad"]["showing"], true);
  Ok(R"({"cmd":"ad","action":"watch"})");
  Ok(R"({"cmd":"step","seconds":0.5})");
  EXPECT_EQ(State()["money"], 150.0);
  Click("BankEnergyButton");
  Ok(R"({"cmd":"ad","action":"watch"})");
  Ok(R"({"cmd":"step","seconds":0.5})");
  EXPECT_EQ(State()["energy"], 30.0);
  Click("StoreTabProducts");
  EXPECT_NE(UiElement(Card(kSocks, "")), nullptr);
}

}  // namespace
