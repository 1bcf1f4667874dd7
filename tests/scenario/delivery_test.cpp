// Ordering stock and receiving it, played through the real game scene: paying, the boxes
// arriving one after another at the delivery point, the pending file and the box list, and a
// restart in the middle of the deliveries.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/PrefStore.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using Json = nlohmann::ordered_json;
using game::JsonFileNames;

// Cotton socks (A) and beach flip-flops (B): 24.00 a box each, 10 seconds on their way.
constexpr int kSocks = 11;
constexpr int kFlipFlops = 21;
constexpr float kExactMoney = 3 * 24.f + 24.f;

class Deliveries : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    auto store = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(store && store->SetFloat("money", kExactMoney));
  }

  Json Boxes() { return Ok(R"({"cmd":"world","name":"-"})")["boxes"]; }
  // The seconds left of the first box in line (boxes are listed in the order they were made).
  int FirstLeft() {
    for (const Json& b : Boxes())
      if (b["state"] == "onItsWay") return b["secondsLeft"];
    return -1;
  }
  int Count(const std::string& state) {
    int n = 0;
    for (const Json& b : Boxes()) n += b["state"] == state ? 1 : 0;
    return n;
  }
  std::vector<std::string> Lines(JsonFileNames f) {
    return testing_support::ReadSaveLines(SaveFolder(), f);
  }
  void Order() {
    Ok(R"({"cmd":"order","productId":11,"count":3})");
    Ok(R"({"cmd":"order","productId":21,"count":1})");
  }
  // Plays second by second until `arrived` boxes have arrived; the seconds it took.
  int SecondsUntilArrived(int arrived, int limit = 60) {
    for (int s = 1; s <= limit; ++s) {
      Ok(R"({"cmd":"step","seconds":1})");
      if (Count("arrived") >= arrived) return s;
    }
    return -1;
  }
};

TEST_F(Deliveries, FourBoxesBoughtWithExactMoneyArriveOneAfterAnother) {
  Start();
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["money"], kExactMoney);
  // One box more than the money pays for is refused whole.
  const Json refused = Send(R"({"cmd":"order","productId":11,"count":5})");
  EXPECT_EQ(refused["ok"], false);
  EXPECT_TRUE(Lines(JsonFileNames::deliveryInfo).empty());

  Order();
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["money"], 0.0);
  const Json boxes = Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  for (const Json& b : boxes) {
    EXPECT_EQ(b["state"], "onItsWay");
    EXPECT_EQ(b["visible"], false);
  }
  const std::vector<std::string> pending = Lines(JsonFileNames::deliveryInfo);
  ASSERT_EQ(pending.size(), 4u);
  EXPECT_EQ(pending[0], R"({"path":"Boxes/Sock_Box","productId":11,"time":10})");
  EXPECT_EQ(pending[3], R"({"path":"Boxes/FlipFlop_Box","productId":21,"time":10})");

  int elapsed = 0;
  for (int arrived = 1; arrived <= 4; ++arrived) {
    SCOPED_TRACE("arrival " + std::to_string(arrived));
    const int took = SecondsUntilArrived(arrived);
    ASSERT_GT(took, 0);
    elapsed += took;
    EXPECT_NEAR(elapsed, 10 * arrived, 1);
    // The arrived box has left the pending file for the box list, in that order.
    EXPECT_EQ(Lines(JsonFileNames::deliveryInfo).size(), static_cast<std::size_t>(4 - arrived));
    const auto list = Lines(JsonFileNames::boxList);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(arrived));
    const Json record = Json::parse(list.back());
    EXPECT_EQ(record["productId"], arrived < 4 ? kSocks : kFlipFlops);
    EXPECT_EQ(record["countProduct"], arrived < 4 ? 12 : 8);
    EXPECT_EQ(UiText("NextDeliveryTimeText"), "0");
  }
  // At the delivery point, visible, on the floor or on each other.
  Ok(R"({"cmd":"step","seconds":3})");
  for (const Json& b : Boxes()) {
    EXPECT_EQ(b["visible"], true);
    EXPECT_NEAR(b["position"]["x"].get<double>(), 3.0, 1.2);
    EXPECT_NEAR(b["position"]["z"].get<double>(), -1.6, 1.2);
    EXPECT_LT(b["position"]["y"].get<double>(), 0.8);
    EXPECT_GT(b["position"]["y"].get<double>(), -0.05);
  }
  EXPECT_TRUE(Lines(JsonFileNames::deliveryInfo).empty());
}

TEST_F(Deliveries, ARestartInTheMiddleResumesWithAtMostFiveSecondsLost) {
  Start();
  Order();
  Ok(R"({"cmd":"step","seconds":23.5})");  // two have arrived, the third is counting
  ASSERT_EQ(Count("arrived"), 2);
  const int leftBefore = FirstLeft();
  ASSERT_GT(leftBefore, 0);
  ASSERT_LT(leftBefore, 10);

  Start(3.2);  // just into the game scene again
  ASSERT_EQ(Count("arrived"), 2);
  ASSERT_EQ(Count("onItsWay"), 2);
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["money"], 0.0);
  const int leftAfter = FirstLeft();
  EXPECT_GE(leftAfter, leftBefore);
  EXPECT_LE(leftAfter, leftBefore + 5);
  // Then it goes on as before: the third, then the fourth 10 seconds later.
  const int third = SecondsUntilArrived(3);
  EXPECT_NEAR(third, leftAfter, 1);
  EXPECT_NEAR(SecondsUntilArrived(4), 10, 1);
  EXPECT_EQ(Lines(JsonFileNames::boxList).size(), 4u);
}

}  // namespace
