// Carrying boxes and moving furniture, played through the real game scene: a box picked up,
// opened and emptied onto a shelf one product per press, the messages of a wrong shelf and of
// no shelf, a throw, a thrown box that left the shop coming back, a rack out of its box put
// down on a free place zone, and a standing rack picked up by holding a finger on it.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/platform/PrefStore.h"
#include "engine/scene/Outline.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/pointing/TryOutLine.h"
#include "game/stock/Box.h"
#include "game/stock/SelectableObject.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using Json = nlohmann::ordered_json;
using game::JsonFileNames;

constexpr int kSocks = 11;      // sock box, 12 inside, lid, arrives in 10 s
constexpr int kFlipFlops = 21;  // flip-flop box, 8 inside, no lid
constexpr int kSockHatRack = 102;

class Hands : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    auto store = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(store && store->SetFloat("money", 1000.f));
  }

  Json World() { return Ok(R"({"cmd":"world","name":"-"})"); }
  Json BoxNamed(const std::string& tmpl) {
    const Json boxes = World()["boxes"];
    for (const Json& b : boxes)
      if (b["template"] == tmpl) return b;
    return nullptr;
  }
  Json Description() { return World()["description"]; }
  // Orders one box of each product and plays until all of them have arrived.
  void Receive(const std::vector<int>& products) {
    for (int id : products)
      Ok(R"({"cmd":"order","productId":)" + std::to_string(id) + R"(,"count":1})");
    for (int s = 0; s < 200; ++s) {
      Ok(R"({"cmd":"step","seconds":1})");
      int arrived = 0;
      const Json boxes = World()["boxes"];
      for (const Json& b : boxes) arrived += b["state"].get<std::string>() == "arrived" ? 1 : 0;
      if (arrived == static_cast<int>(products.size())) return;
    }
    FAIL() << "the boxes did not arrive: " << World()["boxes"].dump();
  }
  // Looks at the box lying from `tmpl` and taps it.
  void PickUp(const std::string& tmpl) {
    Ok(R"({"cmd":"aim","object":")" + tmpl + R"("})");
    Ok(R"({"cmd":"step","seconds":0.05})");
    EXPECT_EQ(Description(), "Tap Object to pick up");
    EXPECT_TRUE(LitUp(tmpl)) << tmpl;
    Ok(R"({"cmd":"tap","object":")" + tmpl + R"("})");
    ASSERT_EQ(BoxNamed(tmpl)["held"], true);
  }
  // Whether every outline part of the lying box made from `tmpl` is on.
  bool LitUp(const std::string& tmpl) {
    for (const game::Box* b : game->world().FindObjectsOfType<game::Box>()) {
      const auto* sel = b->gameObject()->GetComponent<game::SelectableObject>();
      if (b->myName != tmpl || !sel || sel->outlines.empty()) continue;
      bool on = true;
      for (const game::TryOutLine* o : sel->outlines) on = on && o && o->outline->enabled();
      if (on) return true;
    }
    return false;
  }
  bool Shown(const std::string& name) { return UiElement(name).is_object(); }
  // Stands the player at (x, z) on the floor turned `yaw` degrees, looking level.
  void Stand(float x, float z, float yaw) {
    Ok(R"({"cmd":"player","x":)" + std::to_string(x) + R"(,"z":)" + std::to_string(z) +
       R"(,"yaw":)" + std::to_string(yaw) + "}");
    Ok(R"({"cmd":"step","seconds":0.2})");
  }
  Json RackNamed(const std::string& name) {
    const Json racks = World()["racks"];
    for (const Json& r : racks)
      if (r["name"] == name) return r;
    return nullptr;
  }
  std::vector<std::string> RackLines() {
    return testing_support::ReadSaveLines(SaveFolder(), JsonFileNames::dataController);
  }
  // The yaw of a rack's rotation in degrees about +Y.
  static float YawOf(const Json& rack) {
    const float y = rack["rotation"]["y"], w = rack["rotation"]["w"];
    return glm::degrees(2.f * std::atan2(y, w));
  }
  std::uint64_t NavRevision() {
    auto* nav = game->world().service<eng::NavSurface>();
    return nav ? nav->revision() : 0;
  }
};

TEST_F(Hands, ARackOutOfItsBoxGoesDownOnlyOnAFreePlaceZoneAndTurnsInSteps) {
  Start();
  Receive({kSockHatRack});
  PickUp("SockHatRack_Box");
  // A box with a lid shows all three buttons.
  EXPECT_TRUE(Shown("OpenCloseButton"));
  EXPECT_TRUE(Shown("ThrowButton"));
  EXPECT_TRUE(Shown("HandButton"));
  Ok(R"({"cmd":"click","ui":"OpenCloseButton"})");
  Ok(R"({"cmd":"step","seconds":0.1})");
  // The box is gone from the world and the list; its rack follows the player, square to the
  // world, with the movement buttons instead of the box buttons.
  EXPECT_TRUE(BoxNamed("SockHatRack_Box").is_null());
  EXPECT_TRUE(testing_support::ReadSaveLines(SaveFolder(), JsonFileNames::boxList).empty());
  const Json racks = World()["racks"];
  ASSERT_EQ(racks.size(), 1u);
  const std::string rack = racks[0]["name"];
  EXPECT_EQ(racks[0]["moving"], true);
  EXPECT_NEAR(YawOf(racks[0]), 0.f, 0.01f);
  EXPECT_FALSE(Shown("HandButton"));
  for (const char* b : {"PlaceButton", "LeftButton", "RightButton", "CancelButton"})
    EXPECT_TRUE(Shown(b)) << b;
  EXPECT_EQ(RackLines().size(), 1u);  // it joined the rack file as it came out

  // Over the entrance area there is no zone: the place button only shows the negative outline.
  Stand(0.5f, -1.f, 180.f);
  EXPECT_EQ(RackNamed(rack)["placeable"], false);
  Ok(R"({"cmd":"click","ui":"PlaceButton"})");
  Ok(R"({"cmd":"step","seconds":0.1})");
  EXPECT_EQ(RackNamed(rack)["moving"], true);

  // Four left presses turn it 60 degrees; a left and a right leave it as it was.
  for (int i = 0; i < 4; ++i) Ok(R"({"cmd":"click","ui":"LeftButton"})");
  EXPECT_NEAR(std::abs(YawOf(RackNamed(rack))), 60.f, 0.05f);
  Ok(R"({"cmd":"click","ui":"LeftButton"})");
  Ok(R"({"cmd":"click","ui":"RightButton"})");
  EXPECT_NEAR(std::abs(YawOf(RackNamed(rack))), 60.f, 0.05f);
  for (int i = 0; i < 4; ++i) Ok(R"({"cmd":"click","ui":"RightButton"})");
  EXPECT_NEAR(YawOf(RackNamed(rack)), 0.f, 0.05f);

  // On the island's free zone it lights positive; cancel puts it down as place does.
  Stand(0.f, -3.1f, 0.f);
  const Json over = RackNamed(rack);
  EXPECT_EQ(over["placeable"], true);
  EXPECT_NEAR(over["position"]["x"].get<float>(), 0.f, 0.05f);
  EXPECT_NEAR(over["position"]["z"].get<float>(), -5.3f, 0.05f);
  const std::uint64_t nav = NavRevision();
  Ok(R"({"cmd":"click","ui":"CancelButton"})");
  Ok(R"({"cmd":"step","seconds":0.5})");
  EXPECT_EQ(RackNamed(rack)["moving"], false);
  EXPECT_GT(NavRevision(), nav);  // customers walk round it from now on
  EXPECT_FALSE(Shown("PlaceButton"));
  EXPECT_EQ(World()["hands"]["carry"], nullptr);
  // It stays where it was put after a restart.
  Ok(R"({"cmd":"step","seconds":2})");
  Start();
  const Json back = World()["racks"];
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(back[0]["position"]["z"].get<float>(), -5.3f, 0.05f);
  EXPECT_EQ(back[0]["moving"], false);
}

// The game ends (no time to save the moving rack's pose) right after the box is opened: the
// rack comes back standing where the player held it, not where it was made.
TEST_F(Hands, ARackOutOfItsBoxIsRecordedWhereItIsHeld) {
  Start();
  Receive({kSockHatRack});
  PickUp("SockHatRack_Box");
  Stand(0.f, -3.1f, 0.f);
  Ok(R"({"cmd":"click","ui":"OpenCloseButton"})");
  const Json held = World()["racks"][0];
  ASSERT_EQ(held["moving"], true);
  Start();
  const Json back = World()["racks"];
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(back[0]["position"]["x"].get<float>(), held["position"]["x"].get<float>(), 0.05f);
  EXPECT_NEAR(back[0]["position"]["z"].get<float>(), held["position"]["z"].get<float>(), 0.05f);
  EXPECT_NEAR(back[0]["position"]["z"].get<float>(), -5.3f, 0.05f);
}

TEST_F(Hands, ARackPushedAgainstAnotherCannotGoDownBesideItOnAFreeZoneItCan) {
  Start();
  Receive({kSockHatRack, kSockHatRack});
  // The two boxes apart on the floor, each by a name of its own.
  const auto boxes = game->world().FindObjectsOfType<game::Box>();
  ASSERT_EQ(boxes.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    boxes[i]->gameObject()->SetName("RackBox" + std::to_string(i));
    boxes[i]->gameObject()->SetPosition({1.5f + 1.5f * static_cast<float>(i), 0.3f, -2.2f});
  }
  Ok(R"({"cmd":"step","seconds":1})");
  // The first one on island zone 3.
  Ok(R"({"cmd":"aim","object":"RackBox0"})");
  Ok(R"({"cmd":"tap","object":"RackBox0"})");
  Ok(R"({"cmd":"click","ui":"OpenCloseButton"})");
  Stand(0.f, -3.1f, 0.f);
  Ok(R"({"cmd":"click","ui":"PlaceButton"})");
  Ok(R"({"cmd":"step","seconds":0.3})");
  ASSERT_EQ(World()["hands"]["carry"], nullptr);
  const std::string first = World()["racks"][0]["name"];

  Ok(R"({"cmd":"aim","object":"RackBox1"})");
  Ok(R"({"cmd":"tap","object":"RackBox1"})");
  Ok(R"({"cmd":"click","ui":"OpenCloseButton"})");
  const Json carried = World()["hands"]["carry"];
  ASSERT_TRUE(carried.is_string());
  const std::string second = carried;
  // Half over the first rack: two contacts, the negative outline, place only says no.
  Stand(0.5f, -3.1f, 0.f);
  EXPECT_EQ(RackNamed(second)["placeable"], false);
  Ok(R"({"cmd":"click","ui":"PlaceButton"})");
  Ok(R"({"cmd":"step","seconds":0.1})");
  EXPECT_EQ(RackNamed(second)["moving"], true);
  // On the next zone of the island it goes down.
  Stand(1.9f, -3.1f, 0.f);
  EXPECT_EQ(RackNamed(second)["placeable"], true);
  Ok(R"({"cmd":"click","ui":"PlaceButton"})");
  Ok(R"({"cmd":"step","seconds":0.3})");
  EXPECT_EQ(RackNamed(second)["moving"], false);
  EXPECT_EQ(RackNamed(first)["moving"], false);
  Ok(R"({"cmd":"step","seconds":2})");
  EXPECT_EQ(RackLines().size(), 2u);
}

TEST_F(Hands, HoldingOnAStandingRackPicksItUpAfterTheFillWalkingOrLiftingEarlyDoesNot) {
  Start();
  Receive({kSockHatRack, kSocks});
  PickUp("SockHatRack_Box");
  Ok(R"({"cmd":"click","ui":"OpenCloseButton"})");
  Stand(0.f, -3.1f, 0.f);
  Ok(R"({"cmd":"click","ui":"PlaceButton"})");
  Ok(R"({"cmd":"step","seconds":0.3})");
  const std::string rack = World()["racks"][0]["name"];
  ASSERT_EQ(RackNamed(rack)["moving"], false);
  const std::string shelf = rack + "/Shelf0";

  // 0.9 s: still in the pause, no progress, nothing picked up.
  Ok(R"({"cmd":"aim","object":")" + shelf + R"("})");
  Ok(R"({"cmd":"tap","object":")" + shelf + R"(","hold":0.9})");
  EXPECT_EQ(RackNamed(rack)["moving"], false);
  EXPECT_FALSE(Shown("CarryFill"));

  // Walking while holding ends the hold for good: a new touch is needed.
  Ok(R"({"cmd":"aim","object":")" + shelf + R"("})");
  Ok(R"({"cmd":"stick","which":"move","x":0,"y":-1})");
  Ok(R"({"cmd":"tap","object":")" + shelf + R"(","hold":2.6})");
  Ok(R"({"cmd":"stick","which":"move","x":0,"y":0})");
  EXPECT_EQ(RackNamed(rack)["moving"], false);

  // With a box in the hands a hold does nothing.
  PickUp("Sock_Box");
  Ok(R"({"cmd":"aim","object":")" + shelf + R"("})");
  Ok(R"({"cmd":"tap","object":")" + shelf + R"(","hold":2.6})");
  EXPECT_EQ(RackNamed(rack)["moving"], false);
  Ok(R"({"cmd":"click","ui":"ThrowButton"})");
  Ok(R"({"cmd":"step","seconds":1})");

  // 2.6 s standing still: one second of pause, then the ring fills and the rack comes along,
  // keeping its rotation.
  Ok(R"({"cmd":"aim","object":")" + shelf + R"("})");
  const float yaw = YawOf(RackNamed(rack));
  Ok(R"({"cmd":"tap","object":")" + shelf + R"(","hold":2.6})");
  const Json moving = RackNamed(rack);
  EXPECT_EQ(moving["moving"], true);
  EXPECT_NEAR(YawOf(moving), yaw, 0.05f);
  EXPECT_EQ(World()["hands"]["carry"], rack);
  EXPECT_TRUE(Shown("PlaceButton"));
}

TEST_F(Hands, ABoxGoesOntoACompatibleShelfOneProductPerPressWithTheRightMessages) {
  Start();
  Receive({kSockHatRack, kSocks, kFlipFlops});
  PickUp("SockHatRack_Box");
  Ok(R"({"cmd":"click","ui":"OpenCloseButton"})");
  Stand(0.f, -3.1f, 0.f);
  Ok(R"({"cmd":"click","ui":"PlaceButton"})");
  Ok(R"({"cmd":"step","seconds":0.3})");
  const std::string rack = World()["racks"][0]["name"];

  // Tapping a box while moving furniture does nothing; so does tapping one while holding one.
  PickUp("Sock_Box");
  Ok(R"({"cmd":"aim","object":"FlipFlop_Box"})");
  Ok(R"({"cmd":"tap","object":"FlipFlop_Box"})");
  EXPECT_EQ(BoxNamed("FlipFlop_Box")["held"], false);
  EXPECT_EQ(BoxNamed("Sock_Box")["held"], true);

  // No shelf in view: "Find Shelf" for a second.
  Ok(R"({"cmd":"click","ui":"HandButton"})");
  EXPECT_EQ(Description(), "Find Shelf");
  Ok(R"({"cmd":"step","seconds":1.1})");
  EXPECT_EQ(Description(), nullptr);

  // The closed lid: the hand button does nothing and says nothing.
  const std::string shelf = rack + "/Shelf0";
  Ok(R"({"cmd":"aim","object":")" + shelf + R"("})");
  Ok(R"({"cmd":"step","seconds":0.05})");
  EXPECT_EQ(Description(), "Open the box");
  Ok(R"({"cmd":"click","ui":"HandButton"})");
  EXPECT_EQ(BoxNamed("Sock_Box")["count"], 12);
  Ok(R"({"cmd":"click","ui":"OpenCloseButton"})");
  EXPECT_EQ(BoxNamed("Sock_Box")["open"], true);

  // One product per press, each flying to its place, until the shelf is full.
  const int places = RackNamed(rack)["shelves"][0]["places"];
  ASSERT_GT(places, 0);
  for (int i = 1; i <= places; ++i) {
    Ok(R"({"cmd":"step","seconds":0.05})");
    Ok(R"({"cmd":"click","ui":"HandButton"})");
    EXPECT_EQ(BoxNamed("Sock_Box")["count"], 12 - i);
    EXPECT_EQ(RackNamed(rack)["shelves"][0]["count"], i);
  }
  // A full shelf takes nothing more.
  Ok(R"({"cmd":"click","ui":"HandButton"})");
  EXPECT_EQ(BoxNamed("Sock_Box")["count"], 12 - places);
  // The box list and the rack file agree after the presses.
  Ok(R"({"cmd":"step","seconds":1})");
  const auto boxes = testing_support::ReadSaveLines(SaveFolder(), JsonFileNames::boxList);
  bool listed = false;
  for (const std::string& l : boxes)
    listed =
        listed || l.find("\"countProduct\":" + std::to_string(12 - places)) != std::string::npos;
  EXPECT_TRUE(listed);

  // Thrown on open floor, looking level: it lies in the world again, ahead of where it was
  // held, and nothing is held.
  Stand(0.5f, -3.f, 90.f);
  const Json before = BoxNamed("Sock_Box");
  Ok(R"({"cmd":"click","ui":"ThrowButton"})");
  Ok(R"({"cmd":"step","seconds":1.5})");
  const Json thrown = BoxNamed("Sock_Box");
  EXPECT_EQ(thrown["held"], false);
  const float yaw = glm::radians(Ok(R"({"cmd":"player"})")["yaw"].get<float>());
  const float ahead =
      (thrown["position"]["x"].get<float>() - before["position"]["x"].get<float>()) *
          std::sin(yaw) -
      (thrown["position"]["z"].get<float>() - before["position"]["z"].get<float>()) * std::cos(yaw);
  EXPECT_GT(ahead, 0.3f) << "the push sends it the way the view looks";
  EXPECT_FALSE(Shown("ThrowButton"));

  // The flip-flop box has no lid: two buttons, and the sock and hat rack is the wrong rack.
  PickUp("FlipFlop_Box");
  EXPECT_FALSE(Shown("OpenCloseButton"));
  EXPECT_TRUE(Shown("HandButton"));
  EXPECT_TRUE(Shown("ThrowButton"));
  Ok(R"({"cmd":"aim","object":")" + rack + R"(/Shelf1"})");
  Ok(R"({"cmd":"step","seconds":0.05})");
  Ok(R"({"cmd":"click","ui":"HandButton"})");
  EXPECT_EQ(Description(), "Wrong Shelf");
  EXPECT_EQ(BoxNamed("FlipFlop_Box")["count"], 8);
}

TEST_F(Hands, AThrownBoxThatLeftTheShopComesBackToTheDeliveryPoint) {
  Start();
  Receive({kSocks});
  eng::World& w = game->world();
  game::Box* box = w.FindObjectOfType<game::Box>();
  ASSERT_NE(box, nullptr);
  const eng::Vec3 home = box->gameObject()->position();
  struct Case {
    const char* what;
    eng::Vec3 at;
  };
  const Case cases[] = {{"below the floor", {1.f, -3.f, -3.f}},
                        {"out on the road", {0.f, 0.5f, 40.f}},
                        {"beyond the street's end", {-200.f, 0.5f, 2.f}}};
  for (const Case& c : cases) {
    box->gameObject()->SetPosition(c.at);
    Ok(R"({"cmd":"step","seconds":1})");
    const eng::Vec3 p = box->gameObject()->position();
    EXPECT_NEAR(p.x, home.x, 0.6f) << c.what;
    EXPECT_NEAR(p.z, home.z, 0.6f) << c.what;
    EXPECT_GT(p.y, -0.1f) << c.what;
  }
  // Inside the shop a box stays where it lies.
  box->gameObject()->SetPosition({1.f, 0.3f, -3.f});
  Ok(R"({"cmd":"step","seconds":1})");
  EXPECT_NEAR(box->gameObject()->position().x, 1.f, 0.05f);
  // Its record followed it home: after the periodic save a restart finds it there.
  Ok(R"({"cmd":"step","seconds":6})");
  Start();
  const Json b = World()["boxes"][0];
  EXPECT_NEAR(b["position"]["x"].get<float>(), 1.f, 0.1f);
}

// The road's end for a box: emptied, carried to the bin and thrown in, it is gone, also after a
// restart.
TEST_F(Hands, AnEmptyBoxThrownIntoTheBinIsGoneForGood) {
  Start();
  Receive({kSocks});
  for (game::Box* b : game->world().FindObjectsOfType<game::Box>(false))
    while (b->canGive())
      if (game::ProductBehaviour* p = b->give()) p->world().Destroy(p->gameObject());
  PickUp("Sock_Box");
  ASSERT_EQ(BoxNamed("Sock_Box")["held"], true);
  // Two metres east of the bin, facing it.
  Stand(-2.4f, -5.3f, -90.f);
  Ok(R"({"cmd":"click","ui":"ThrowButton"})");
  Ok(R"({"cmd":"step","seconds":2})");
  EXPECT_TRUE(World()["boxes"].empty());
  EXPECT_TRUE(testing_support::ReadSaveLines(SaveFolder(), JsonFileNames::boxList).empty());
  Start();
  EXPECT_TRUE(World()["boxes"].empty());
}

}  // namespace
