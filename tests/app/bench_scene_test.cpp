// The bench shops: full racks of every kind, loaded as the game loads a player's rack file.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/Options.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

// Starts the game with bench racks, which the base Start takes no argument for, so the options are
// filled in by hand. The session still uses the fixture's folder, so files written there
// beforehand are what the game finds.
class BenchScene : public testing_support::GameSession {
 protected:
  void StartBench(int racks, double seconds) {
    Stop();
    app::Options o;
    o.automation = true;
    o.dataDir = dir;
    o.seed = 1;
    o.benchRacks = racks;
    game = std::make_unique<app::GameApp>();
    std::string error;
    ASSERT_TRUE(game->Init(o, &error)) << error;
    driver = std::make_unique<app::Automation>(*game);
    // With zero seconds no frame is played, which leaves the game as Init made it.
    if (seconds > 0) game->Step(seconds);
  }
};

TEST(BenchSceneOption, NamesTheShops) {
  const std::pair<const char*, int> cases[] = {{"racks20", 20}, {"racks200", 200}};
  for (const auto& [name, racks] : cases) {
    std::string error;
    const auto o = app::ParseOptions({"--bench-scene", name}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->benchRacks, racks);
  }
  // A refusal must also name a shop that exists, so that the message helps; "racks21" shows that
  // the number is not read freely from the name.
  for (const char* bad : {"racks", "racks21", ""}) {
    std::string error;
    EXPECT_FALSE(app::ParseOptions({"--bench-scene", bad}, &error)) << bad;
    EXPECT_NE(error.find("racks200"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(app::ParseOptions({"--bench-scene"}, &error));
  // Without the option the count is 0, while the option without a name is an error.
  EXPECT_EQ(app::ParseOptions({}, &error)->benchRacks, 0);
}

// Measuring the drawing with and without smoothed edges.
TEST(BenchSceneOption, MsaaTakesTheSampleCountsTheRendererKnows) {
  for (const int n : {0, 2, 4, 8}) {
    std::string error;
    const auto o = app::ParseOptions({"--msaa", std::to_string(n)}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->msaa, n);
  }
  // "4x" starts with a known count, so the whole text has to match, not just its leading digits.
  for (const char* bad : {"3", "-1", "16", "4x", ""}) {
    std::string error;
    EXPECT_FALSE(app::ParseOptions({"--msaa", bad}, &error)) << bad;
    EXPECT_NE(error.find("--msaa"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(app::ParseOptions({}, &error)->msaa);
}

TEST_F(BenchScene, EveryShelfOfEveryRackIsFullAndNoTwoRacksShareAPlace) {
  // A shop the player had is replaced.
  testing_support::WriteRackFile(SaveFolder(), {testing_support::RackRecord(1, 0, {0, 0, -7})});
  // Four seconds take the game past loading. Exactly 20 racks then means the single saved one was
  // not added to the bench.
  StartBench(20, 4);
  const Json world = Ok(R"({"cmd":"world","name":"-"})");
  ASSERT_EQ(world["racks"].size(), 20u);
  std::set<int> kinds;
  std::set<std::pair<double, double>> spots;
  int products = 0;
  for (const Json& rack : world["racks"]) {
    kinds.insert(rack["standId"].get<int>());
    // Racks at the same x and z collapse into one entry of the set, which would leave fewer than
    // 20.
    spots.insert({rack["position"]["x"].get<double>(), rack["position"]["z"].get<double>()});
    ASSERT_FALSE(rack["shelves"].empty()) << rack["name"];
    for (const Json& shelf : rack["shelves"]) {
      EXPECT_FALSE(shelf["product"].is_null()) << rack["name"];
      // Without this check a shelf with no places would count as full, since 0 equals 0.
      EXPECT_GT(shelf["places"].get<int>(), 0) << rack["name"];
      EXPECT_EQ(shelf["count"], shelf["places"]) << rack["name"];
      products += shelf["count"].get<int>();
    }
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(spots.size(), 20u);
  EXPECT_GT(products, 20 * 10);
}

TEST_F(BenchScene, TheBigShopHasARackFileOfTwoHundredFullRacks) {
  StartBench(200, 0);
  const auto lines =
      testing_support::ReadSaveLines(SaveFolder(), game::JsonFileNames::dataController);
  ASSERT_EQ(lines.size(), 200u);
  // One line per rack with keys counted from 0, so the last of 200 is 199. No frame has been
  // played, so Init alone has written the file.
  EXPECT_NE(lines.back().find("\"keyId\":199,"), std::string::npos) << lines.back();
  EXPECT_EQ(lines.back().find("\"products\":[]"), std::string::npos) << lines.back();
}

}  // namespace
