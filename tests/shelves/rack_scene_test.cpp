// The racks in the real game scene, seen through automation: rebuilt from the rack file, left
// alone on disk while they stand, and looked at by the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using Json = nlohmann::ordered_json;

class RackScene : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    game::MyProduct sneaker = testing_support::ProductRecord(1, "Canvas Sneaker");
    sneaker.price = 20;
    sneaker.rotate = {0.f, 90.f, 0.f};
    testing_support::WriteRackFile(
        SaveFolder(), {testing_support::RackRecord(1, 0, {-0.3f, 0.f, -7.4f},
                                                   {{sneaker, sneaker, sneaker}, {}, {}, {}},
                                                   testing_support::kHalfTurn),
                       testing_support::RackRecord(3, 1, {0.f, 0.f, -4.5f}, {{}, {}, {}, {}},
                                                   testing_support::kHalfTurn)});
    original = File();
    written = std::filesystem::last_write_time(RackPath());

    Start(0);
  }
  std::string RackPath() const {
    return testing_support::SavePath(SaveFolder(), game::JsonFileNames::dataController);
  }
  std::string File() const { return testing_support::ReadText(RackPath()); }

  std::string original;
  std::filesystem::file_time_type written;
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
  EXPECT_EQ(TicketOn("ShoeWall0", 0), "20.00");
  EXPECT_EQ(TicketOn("ShoeWall0", 1), "<hidden>");
  // Standing racks wrote nothing (not even the same lines again).
  EXPECT_EQ(File(), original);
  EXPECT_EQ(std::filesystem::last_write_time(RackPath()), written);

  const Json aim = Send(R"({"cmd":"aim","object":"ShoeWall0"})");
  ASSERT_EQ(aim["ok"], true);
  ASSERT_TRUE(aim["hit"].is_object());
  // The view meets one of its shelves; the rack is the body they belong to, as it moves whole.
  EXPECT_EQ(aim["hit"]["object"].get<std::string>().rfind("Shelf", 0), 0u);
  EXPECT_EQ(aim["hit"]["body"], "ShoeWall0");
  Send(R"({"cmd":"step","seconds":0.05})");
  EXPECT_EQ(Send(R"({"cmd":"world","name":"-"})")["description"], "Hold to move the furniture");
}

}  // namespace
