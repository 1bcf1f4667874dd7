/*
 * Drives the game through its JSON command protocol, then checks the frame-time summary on its own
 * without a game. The fixture starts a session at zero seconds, so a test begins in the loading
 * scene and has to send "step" before it can look at the game scene. Commands go in as single
 * lines of text, and the replies come back as JSON whose fields are compared with what the game
 * should hold. Where a reply alone is not enough, tests also reach into the running game or its
 * data folder.
 */
#include "app/Automation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "app/FrameTimes.h"
#include "app/GameApp.h"
#include "engine/platform/PrefStore.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using Json = nlohmann::ordered_json;

class AutomationProtocol : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    Start(0);
  }
  // Hides the base Start so that a bare Start() means zero seconds here: the restart test relies
  // on this and then steps the new session itself.
  void Start(double seconds = 0) { GameSession::Start(seconds); }
};

TEST_F(AutomationProtocol, LoadingSceneGivesWayToTheGameScene) {
  EXPECT_EQ(Send(R"({"cmd":"state"})")["scene"], 0);
  EXPECT_EQ(Send(R"({"cmd":"step","seconds":4})")["ok"], true);
  Json s = Send(R"({"cmd":"state"})");
  EXPECT_EQ(s["scene"], 1);
  EXPECT_EQ(s["money"], 200.0);
  EXPECT_EQ(s["energy"], 20.0);
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["doing"], "none");
  EXPECT_EQ(s["blockingUI"], false);
  EXPECT_EQ(s["timeScale"], 1.0);
  EXPECT_EQ(UiText("LevelLabel"), "Level");
  EXPECT_EQ(UiText("LevelText"), "1");
}

TEST_F(AutomationProtocol, BadCommandsAreAnsweredAndTheGameGoesOn) {
  // The list runs from text that is not a JSON object, through missing or wrongly typed fields, to
  // well-formed commands whose values cannot be used. A number sent as the string "1" must be
  // refused, not converted.
  const char* bad[] = {"",
                       "not json",
                       "[1,2]",
                       R"({"seconds":1})",
                       R"({"cmd":5})",
                       R"({"cmd":"fly"})",
                       R"({"cmd":"step"})",
                       R"({"cmd":"step","seconds":-1})",
                       R"({"cmd":"step","seconds":"1"})",
                       R"({"cmd":"click"})",
                       R"({"cmd":"click","ui":"NoSuchButton"})",
                       R"({"cmd":"set","ui":"LevelText"})",
                       R"({"cmd":"touch","phase":"hover","x":1,"y":1})",
                       R"({"cmd":"touch","phase":"began","x":-5,"y":1})"};
  for (const char* line : bad) {
    Json r = Send(line);
    EXPECT_EQ(r["ok"], false) << line;
    EXPECT_TRUE(r["error"].is_string() && !r["error"].get<std::string>().empty()) << line;
  }
  // The same session must still work after fourteen refusals. The touches differ from the refused
  // ones in having a known phase and coordinates that are not negative.
  EXPECT_EQ(Send(R"({"cmd":"step","seconds":0.5})")["ok"], true);
  EXPECT_EQ(Send(R"({"cmd":"touch","phase":"began","x":10,"y":10})")["ok"], true);
  EXPECT_EQ(Send(R"({"cmd":"touch","phase":"ended","x":10,"y":10})")["ok"], true);
}

TEST_F(AutomationProtocol, PrefsListKeysWithTheirTypes) {
  Send(R"({"cmd":"step","seconds":4})");
  Json list = Send(R"({"cmd":"prefs"})")["prefs"];
  std::map<std::string, std::string> types;
  // A key missing from the reply is not in the map, so the lookups below yield an empty string and
  // fail the comparison.
  for (auto& p : list) types[p["key"]] = p["type"];
  EXPECT_EQ(types["money"], "float");
  EXPECT_EQ(types["energy"], "float");
  EXPECT_EQ(types["FakeLevelId"], "int");
}

TEST_F(AutomationProtocol, StoredValuesAndSaveFilesSurviveARestart) {
  Send(R"({"cmd":"step","seconds":4})");
  // 123.5 is exact in a float, so it can be compared with a double after the restart.
  game->prefs().SetFloat("money", 123.5f);
  testing_support::WriteRawSave(SaveFolder(), game::JsonFileNames::boxList, "{\"x\":1}\n");
  Start();
  Send(R"({"cmd":"step","seconds":4})");
  EXPECT_EQ(Send(R"({"cmd":"state"})")["money"], 123.5);
  // Seven characters of JSON and the newline make 8 bytes; a save file emptied at start would show
  // 0.
  EXPECT_EQ(std::filesystem::file_size(dir + "/Resources/Saves/boxList.json"), 8u);
}

// Headless frame times are measured, not the 1/60 s a frame advances the game.
TEST_F(AutomationProtocol, FramesReportTheLastFrameTimes) {
  Json none = Ok(R"({"cmd":"frames"})");
  EXPECT_EQ(none["count"], 0);
  EXPECT_TRUE(none["median"].is_null());

  Ok(R"({"cmd":"step","seconds":1})");
  Json r = Ok(R"({"cmd":"frames"})");
  EXPECT_EQ(r["count"], 60);  // asked for the default 120, fewer were played
  const double min = r["min"], median = r["median"], max = r["max"];
  EXPECT_GT(min, 0.0);
  EXPECT_LE(min, median);
  EXPECT_LE(median, max);
  // Strictly less, because measured times vary; a fixed 1/60 s per frame would make both ends
  // equal.
  EXPECT_LT(min, max);
  EXPECT_EQ(Ok(R"({"cmd":"frames","count":7})")["count"], 7);

  // 0 and 601 lie just outside what the ring of 600 frames can answer; the other two are not whole
  // numbers.
  for (const char* bad : {R"({"cmd":"frames","count":0})", R"({"cmd":"frames","count":601})",
                          R"({"cmd":"frames","count":2.5})", R"({"cmd":"frames","count":"9"})"}) {
    const Json e = Send(bad);
    EXPECT_EQ(e["ok"], false) << bad;
  }
}

// The ring keeps the last 600 frames and sums up any tail of them.
TEST(FrameTimes, SumsUpTheLastFrames) {
  struct Case {
    int added;
    std::size_t asked;
    std::size_t count;
    double min, median, max;
  };
  // The values added are 1 to `added`, so the results can be worked out by hand: of 1300 the last
  // 600 are 701 to 1300, with median (1000 + 1001) / 2 = 1000.5.
  const Case cases[] = {{0, 5, 0, 0, 0, 0},
                        {1, 5, 1, 1, 1, 1},
                        {4, 4, 4, 1, 2.5, 4},
                        {5, 3, 3, 3, 4, 5},
                        {700, 4, 4, 697, 698.5, 700},
                        {700, 600, 600, 101, 400.5, 700},
                        {1300, 600, 600, 701, 1000.5, 1300}};
  for (const Case& c : cases) {
    app::FrameTimes t;
    // Out of order, so that the median needs sorting: each pair is added high then low.
    for (int i = 1; i <= c.added; i += 2) {
      // An odd total leaves its last value without a partner: 5 gives 2, 1, 4, 3, 5, whose last
      // three are 3 to 5. A tail must not cut a pair in half, so where `asked` is below `added`
      // both are odd or both even.
      if (i + 1 <= c.added) t.Add(i + 1);
      t.Add(i);
    }
    const auto s = t.Last(c.asked);
    SCOPED_TRACE(testing::Message() << c.added << " added, " << c.asked << " asked");
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.min, c.min);
    EXPECT_EQ(s.median, c.median);
    EXPECT_EQ(s.max, c.max);
  }
}

TEST_F(AutomationProtocol, QuitEndsTheSession) {
  EXPECT_EQ(Send(R"({"cmd":"quit"})")["ok"], true);
  EXPECT_TRUE(game->quitRequested());
}

}  // namespace
