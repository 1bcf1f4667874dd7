// The shop's name, played through the real game scene: the board over the shop front, the name
// panel it opens and the stored name across restarts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/PrefStore.h"
#include "game/identity/StoreNamePanel.h"
#include "support/GameSession.h"

namespace {

using Json = nlohmann::ordered_json;

class StoreNameScenario : public testing_support::GameSession {
 protected:
  std::string ShopName() { return Ok(R"({"cmd":"world","name":"-"})")["shopName"]; }
  Json Description() { return Ok(R"({"cmd":"world","name":"-"})")["description"]; }
  Json StoredName() {
    const Json all = Ok(R"({"cmd":"prefs"})");
    for (const Json& p : all["prefs"])
      if (p["key"] == "storeName_x") return p;
    return nullptr;
  }
  bool PanelOpen() { return UiElement("StoreNameInput").is_object(); }
  // Stands on the pavement about 8 units from the board, looking along the shop front, and taps
  // the board.
  Json TapSignFromThePavement() {
    Ok(R"({"cmd":"player","x":7.6,"z":2.8,"yaw":-71.1})");
    Ok(R"({"cmd":"step","seconds":0.3})");
    Json tap = Ok(R"({"cmd":"tap","object":"StoreNameSign"})");
    Ok(R"({"cmd":"step","seconds":0.1})");
    return tap;
  }
  void Type(const std::string& text) {
    Json c = {{"cmd", "set"}, {"ui", "StoreNameInput"}, {"value", text}};
    Ok(c.dump());
  }
  void Click(const std::string& name) {
    Ok(R"({"cmd":"click","ui":")" + name + R"("})");
    Ok(R"({"cmd":"step","seconds":0.1})");
  }
};

TEST_F(StoreNameScenario, RenamedFromThePavementTheSignShowsItAndARestartKeepsIt) {
  Start();
  // A new game: the board reads the first name, which is stored.
  EXPECT_EQ(ShopName(), "VELMORA");
  const Json stored = StoredName();
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["type"], "string");
  EXPECT_EQ(stored["value"], "VELMORA");

  // Looking at the board gives its hint.
  Ok(R"({"cmd":"aim","object":"StoreNameSign"})");
  EXPECT_EQ(Description(), "Change Store Name");

  // Tapped from further than the shared reach of 5, within the board's own 10.
  const Json tap = TapSignFromThePavement();
  ASSERT_TRUE(tap["hit"].is_object());
  EXPECT_EQ(tap["hit"]["object"], "StoreNameSign");
  EXPECT_GT(tap["hit"]["distance"].get<double>(), 7.5);
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["blockingUI"], true);
  EXPECT_EQ(UiText("StoreNameCount"), "0 / 20");

  // What the field cannot draw never reaches it; the sign gets the trimmed name.
  Type("  Café 寿司 Luna\t  ");
  EXPECT_EQ(UiElement("StoreNameInput")["text"], "Café Luna ");
  EXPECT_EQ(UiText("StoreNameCount"), "9 / 20");
  Click("StoreNameOkButton");
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(ShopName(), "Café Luna");
  EXPECT_EQ(StoredName()["value"], "Café Luna");
  Ok(R"({"cmd":"step","seconds":1.1})");
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["blockingUI"], false);

  // A confirm with nothing the sign can show keeps the name and says so; so does an empty one.
  for (const std::string bad : {"寿司 😀", "     ", ""}) {
    SCOPED_TRACE(bad);
    TapSignFromThePavement();
    ASSERT_TRUE(PanelOpen());
    Type(bad);
    Click("StoreNameOkButton");
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(ShopName(), "Café Luna");
    EXPECT_EQ(Description(), game::StoreNamePanel::kNameKept);
    Ok(R"({"cmd":"step","seconds":1.2})");
  }
  // The close button keeps it too, whatever was typed.
  TapSignFromThePavement();
  Type("Other");
  Click("StoreNameCloseButton");
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(ShopName(), "Café Luna");
  Ok(R"({"cmd":"step","seconds":1.1})");  // the world is released a second after the panel

  // Twenty-one characters keep twenty.
  TapSignFromThePavement();
  Type("ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_EQ(UiText("StoreNameCount"), "20 / 20");
  Click("StoreNameOkButton");
  EXPECT_EQ(ShopName(), "ABCDEFGHIJKLMNOPQRST");

  Start();
  EXPECT_EQ(ShopName(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(StoredName()["value"], "ABCDEFGHIJKLMNOPQRST");
}

// A stored name the rule would not have let through (a damaged or hand-edited store) is shown
// cleaned and left as it is; one of the wrong type shows the first name.
TEST_F(StoreNameScenario, ADamagedStoredNameIsShownCleaned) {
  {
    auto store = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(store);
    ASSERT_TRUE(
        store->SetString("storeName_x", "\x01  Sunny\xFF   Steps 寿司 and a tail far too long  "));
  }
  Start();
  EXPECT_EQ(ShopName(), "Sunny Steps and a ta");
  // Left as it was (its bad byte reads as U+FFFD in the reply).
  EXPECT_EQ(StoredName()["value"], "\x01  Sunny\uFFFD   Steps 寿司 and a tail far too long  ");
  Stop();
  {
    auto store = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("storeName_x", 7));
  }
  Start();
  EXPECT_EQ(ShopName(), "VELMORA");
}

}  // namespace
