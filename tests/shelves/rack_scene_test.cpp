// The racks in the real game scene, seen through automation: rebuilt from the rack file, left
// alone on disk while they stand, and looked at by the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/GameSession.h"

namespace {

using Json = nlohmann::ordered_json;

const char* kSneaker =
    R"({"id":1,"name":"Canvas Sneaker","price":20,"costPrice":12,"marketPrice":20,"maxMarketPrice":28,)"
    R"("icon":"","myListId":-1,"localPos":{"x":0,"y":0,"z":0},"scaleOnCase":{"x":1,"y":1,"z":1},)"
    R"("rotate":{"x":0,"y":90,"z":0},"canSell":true})";

class RackScene : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    std::filesystem::create_directories(SaveFolder());
    std::ofstream out(RackPath());
    const std::string p = kSneaker;
    out << R"({"standId":1,"keyId":0,"position":{"x":-0.3,"y":0,"z":-7.4},"rotation":{"x":0,"y":1,"z":0,"w":0},)"
        << R"("shelfsData":[{"products":[)" << p << "," << p << "," << p
        << R"(]},{"products":[]},{"products":[]},{"products":[]}]})"
        << "\n"
        << R"({"standId":3,"keyId":1,"position":{"x":0,"y":0,"z":-4.5},"rotation":{"x":0,"y":1,"z":0,"w":0},)"
        << R"("shelfsData":[{"products":[]},{"products":[]},{"products":[]},{"products":[]}]})"
        << "\n";
    out.close();
    original = File();

    Start(0);
  }
  std::string RackPath() const { return SaveFolder() + "dataController.json"; }
  std::string File() const {
    std::ifstream in(RackPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string original;
};

TEST_F(RackScene, SavedRacksStandWithTheirProductsAndStayUnwritten) {
  ASSERT_EQ(Send(R"({"cmd":"step","seconds":6})")["ok"], true);
  const Json w = Send(R"({"cmd":"world","name":"ShoeWall"})");
  ASSERT_EQ(w["ok"], true);
  const Json& racks = w["racks"];
  ASSERT_EQ(racks.size(), 2u);
  EXPECT_EQ(racks[0]["name"], "ShoeWall0");
  EXPECT_EQ(racks[0]["standId"], 1);
  EXPECT_EQ(racks[0]["keyId"], 0);
  EXPECT_FLOAT_EQ(racks[0]["position"]["z"].get<float>(), -7.4f);
  EXPECT_FLOAT_EQ(racks[0]["rotation"]["y"].get<float>(), 1.f);
  ASSERT_EQ(racks[0]["shelves"].size(), 4u);
  EXPECT_EQ(racks[0]["shelves"][0]["productId"], 1);
  EXPECT_EQ(racks[0]["shelves"][0]["count"], 3);
  EXPECT_TRUE(racks[0]["shelves"][1]["productId"].is_null());
  EXPECT_EQ(racks[1]["name"], "GlassesStand1");
  EXPECT_EQ(racks[1]["shelves"][0]["places"], 5);
  bool priced = false;
  for (const Json& t : w["tickets"])
    if (t["rack"] == "ShoeWall0" && t["visible"] == true) priced = t["price"] == "20.00";
  EXPECT_TRUE(priced);
  EXPECT_EQ(File(), original);  // standing racks wrote nothing

  const Json aim = Send(R"({"cmd":"aim","object":"ShoeWall0"})");
  ASSERT_EQ(aim["ok"], true);
  ASSERT_TRUE(aim["hit"].is_object());
  EXPECT_EQ(aim["hit"]["body"].get<std::string>().rfind("Shelf", 0), 0u);
  Send(R"({"cmd":"step","seconds":0.05})");
  EXPECT_EQ(Send(R"({"cmd":"world","name":"-"})")["description"], "Hold to move the furniture");
}

}  // namespace
