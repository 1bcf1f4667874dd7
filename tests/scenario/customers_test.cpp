// Ten minutes of an open shop in the real game scene: the sign tapped open, people in the
// street, customers shopping the racks of the rack file and queueing. The line here only walks
// them to its places (nobody is served), so what is claimed stops there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/customers/AI_Character.h"
#include "game/customers/AI_Controller.h"
#include "game/customers/CheckoutLine.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using Json = nlohmann::ordered_json;
using testing_support::kHalfTurn;
using testing_support::ProductRecord;
using testing_support::RackRecord;

// Walks each newcomer to the next waiting point of the shop; the line never moves on.
class WaitingLine : public game::CheckoutLine {
 public:
  explicit WaitingLine(eng::World& w) : world_(w) {}
  std::vector<std::string> joined;
  void SetInLine(game::AI_Character* c) override {
    const std::string name = c->gameObject()->name();
    if (std::find(joined.begin(), joined.end(), name) != joined.end()) return;
    const std::string point = "WaitingPoint" + std::to_string(joined.size());
    joined.push_back(name);
    if (eng::GameObject* p = world_.Find(point, true)) c->MoveTarget(p->position());
  }
  void OpenCard() override {}
  void OpenCash() override {}

 private:
  eng::World& world_;
};

class Customers : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    const game::MyProduct sneaker = ProductRecord(1, "Canvas Sneaker", 0.f),
                          socks = ProductRecord(11, "Cotton Socks", 0.f);
    const auto n = [](const game::MyProduct& p, int count) {
      return std::vector<game::MyProduct>(static_cast<std::size_t>(count), p);
    };
    testing_support::WriteRackFile(
        SaveFolder(),
        {RackRecord(1, 0, {-0.3f, 0.f, -7.4f}, {n(sneaker, 3), {}, n(sneaker, 1), {}}, kHalfTurn),
         RackRecord(1, 1, {1.7f, 0.f, -7.4f}, {{}, n(sneaker, 2), {}, {}}, kHalfTurn),
         RackRecord(2, 2, {3.7f, 0.f, -7.4f}, {n(socks, 4), {}, {}, {}}, kHalfTurn)});
  }
  Json World() { return Ok(R"({"cmd":"world","name":"Customer"})"); }
  static int OnShelves(const Json& world) {
    int n = 0;
    for (const Json& r : world["racks"])
      for (const Json& s : r["shelves"]) n += s["count"].get<int>();
    return n;
  }
};

struct Seen {
  eng::Vec3 at{0.f};
  double time = 0;
};

TEST_F(Customers, TenMinutesOfAnOpenShop) {
  Start(4.0, 7);
  WaitingLine line(game->world());
  game::AI_Controller::Instance()->my_Case = &line;
  Ok(R"({"cmd":"aim","object":"ClosedSign"})");
  EXPECT_EQ(World()["description"], "Tap to open the store");
  Ok(R"({"cmd":"tap","object":"ClosedSign"})");
  Json w = World();
  ASSERT_EQ(w["shop"]["open"], true);
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["doing"], "OpenStore");
  const int maxAI = w["shop"]["maxAI"];
  EXPECT_EQ(maxAI, 4);
  const int stocked = OnShelves(w);
  ASSERT_EQ(stocked, 10);

  // The player stands in the aisle between the door and the racks: customers walk round.
  Ok(R"({"cmd":"player","x":0.6,"z":-2.4,"yaw":0})");

  std::map<std::string, Seen> progress;  // where each one was when it last got on
  std::map<std::string, bool> wasCustomer;
  int mostInside = 0, passersSeen = 0;
  for (double t = 0; t < 600.0; t += 0.5) {
    w = Ok(R"({"cmd":"step","seconds":0.5})");
    const double now = w["time"];
    w = World();
    SCOPED_TRACE(testing::Message() << "at " << now);
    int inside = 0, inBags = 0, taking = 0;
    std::vector<std::string> inLine;
    for (const Json& c : w["characters"]) {
      const std::string name = c["name"];
      const std::string stage = c["stage"];
      const eng::Vec3 at{c["position"]["x"].get<float>(), 0.f, c["position"]["z"].get<float>()};
      const int bag = c["bag"];
      inBags += bag;
      taking += c["iAmDoing"] == "TakeProduct" ? 1 : 0;
      EXPECT_LE(bag, 2) << name;  // three racks: at most two visited, one product from each
      if (c["customer"] == true && (stage == "shopping" || stage == "inLine")) ++inside;
      if (stage == "inLine") {
        inLine.push_back(name);
        EXPECT_GE(bag, 1) << name;
      }
      if (stage == "passingBy") {
        if (!wasCustomer.contains(name)) ++passersSeen;
        // Along the shop's pavement.
        EXPECT_GE(at.z, 0.2f) << name;
        EXPECT_LE(at.z, 4.8f) << name;
      }
      wasCustomer[name] = c["customer"] == true;
      // Between street and shop only through the door.
      if (std::abs(at.z) < 0.25f) {
        EXPECT_LT(std::abs(at.x), 0.8f) << name;
      }
      // Never stuck: whoever is not waiting in line gets a metre on within 20 s, or is gone.
      auto it = progress.find(name);
      if (it == progress.end() || stage == "inLine" || glm::distance(it->second.at, at) >= 1.f) {
        progress[name] = {at, now};
      } else {
        EXPECT_LT(now - it->second.time, 20.0) << name << " stuck at " << at.x << "," << at.z;
      }
    }
    mostInside = std::max(mostInside, inside);
    EXPECT_LE(inside, maxAI);
    EXPECT_EQ(w["shop"]["totalAI"], inside);
    // Every product gone from the shelves is in a bag of someone still here (those in line),
    // or in a hand reaching for it.
    EXPECT_GE(stocked - OnShelves(w), inBags);
    EXPECT_LE(stocked - OnShelves(w), inBags + taking);
    // The same people as the line holds (its order is checked against the line's own below).
    std::vector<std::string> reported = w["line"];
    std::sort(reported.begin(), reported.end());
    std::sort(inLine.begin(), inLine.end());
    EXPECT_EQ(reported, inLine);
    // Gone from the scene: forget them.
    for (auto p = progress.begin(); p != progress.end();) {
      const bool here = std::any_of(w["characters"].begin(), w["characters"].end(),
                                    [&](const Json& c) { return c["name"] == p->first; });
      p = here ? std::next(p) : progress.erase(p);
    }
  }
  EXPECT_EQ(mostInside, maxAI);
  EXPECT_GT(passersSeen, 5);
  // The line filled up with customers who bought something, in the order they came.
  ASSERT_FALSE(line.joined.empty());
  EXPECT_EQ(World()["line"].get<std::vector<std::string>>(), line.joined);
  EXPECT_EQ(Ok(R"({"cmd":"step","seconds":1,"until":"customerInLine"})")["until"], true);
  EXPECT_EQ(Ok(R"({"cmd":"step","seconds":1,"until":"noCustomers"})")["until"], false);
}

}  // namespace

namespace {

TEST_F(Customers, StepsWaitForAConditionAndBadArgumentsChangeNothing) {
  Start(4.0, 7);
  const double t0 = Ok(R"({"cmd":"state"})")["time"];
  // Holds already: no frame is played.
  Json r = Ok(R"({"cmd":"step","seconds":10,"until":"noCustomers"})");
  EXPECT_EQ(r["until"], true);
  EXPECT_EQ(r["time"], t0);
  // Never holds with the shop closed: the whole step is played.
  r = Ok(R"({"cmd":"step","seconds":2,"until":"customerInLine"})");
  EXPECT_EQ(r["until"], false);
  EXPECT_NEAR(r["time"].get<double>() - t0, 2.0, 1e-3);

  for (const char* bad :
       {R"({"cmd":"step","seconds":1,"until":"rain"})", R"({"cmd":"step","seconds":1,"until":3})",
        R"({"cmd":"customers","maxAI":-1})", R"({"cmd":"customers","maxAI":2.5})",
        R"({"cmd":"customers","maxAI":"ten"})"}) {
    SCOPED_TRACE(bad);
    r = Send(bad);
    EXPECT_EQ(r["ok"], false);
    EXPECT_FALSE(r.value("error", "").empty());
  }
  EXPECT_NE(Send(R"({"cmd":"step","seconds":1,"until":"rain"})")["error"].get<std::string>().find(
                "customerPaying"),
            std::string::npos);
  EXPECT_NEAR(Ok(R"({"cmd":"state"})")["time"].get<double>() - t0, 2.0, 1e-3);
  EXPECT_EQ(World()["shop"]["maxAI"], 4);
  EXPECT_EQ(Ok(R"({"cmd":"customers","maxAI":100})")["shop"]["maxAI"], 100);
  EXPECT_EQ(World()["shop"]["maxAI"], 100);
}

}  // namespace
