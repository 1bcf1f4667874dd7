// The day cycle in the real game scene, driven as a script would: the clock on the HUD, night
// falling on the hour, the end-day button, the morning after, and the day-time flag customers
// wait for.
#include <string>

#include "game/core/GameManager.h"
#include "support/GameSession.h"

namespace {

class DayCycle : public testing_support::GameSession {
 protected:
  Json Clock() { return Ok(R"({"cmd":"world","name":"CeilingLamp"})")["clock"]; }
  bool LampsOn() {
    const Json w = Ok(R"({"cmd":"world","name":"CeilingLamp"})");
    bool all = !w["objects"].empty();
    for (const Json& o : w["objects"])
      if (o["name"].get<std::string>().rfind("CeilingLamp", 0) == 0)
        all = all && o["active"] == true;
    return all;
  }
  static bool DayTimeFlag() { return game::GameManager::Instance()->info.isDayTime; }
};

TEST_F(DayCycle, NightFallsOnTheHourAndEndDayBringsTheNextMorning) {
  Start();
  Json c = Clock();
  EXPECT_EQ(c["weekday"], "Monday");
  EXPECT_EQ(c["hour"], 9);
  EXPECT_EQ(c["phase"], "day");
  EXPECT_EQ(c["endDayShown"], false);
  EXPECT_TRUE(DayTimeFlag());
  EXPECT_EQ(UiText("DayNameText"), "Monday");
  EXPECT_EQ(UiText("EndDayButton"), "<hidden>");

  // Bad clock settings change nothing.
  for (const char* bad : {R"({"cmd":"clock","hour":24,"minute":0})", R"({"cmd":"clock","hour":20})",
                          R"({"cmd":"clock","hour":20.5,"minute":0})",
                          R"({"cmd":"clock","speed":-1})", R"({"cmd":"clock","day":"x"})"}) {
    const Json r = Send(bad);
    EXPECT_EQ(r["ok"], false) << bad;
    EXPECT_TRUE(r.contains("error")) << bad;
  }
  EXPECT_EQ(Clock()["hour"], 9);

  // A game minute a second at speed 1: 20:00 is a minute from night, 20:59 a second.
  Ok(R"({"cmd":"clock","hour":20,"minute":0,"speed":1,"day":1})");
  Ok(R"({"cmd":"step","seconds":59.5})");
  EXPECT_EQ(UiText("DayTimeText"), "20 : 59");
  EXPECT_EQ(Clock()["phase"], "day");
  EXPECT_TRUE(DayTimeFlag());
  Ok(R"({"cmd":"step","seconds":0.6})");
  c = Clock();
  EXPECT_EQ(c["weekday"], "Tuesday");
  EXPECT_EQ(c["hour"], 21);
  EXPECT_EQ(c["minute"], 0);
  EXPECT_EQ(c["phase"], "night");
  EXPECT_EQ(c["endDayShown"], true);
  EXPECT_FALSE(DayTimeFlag());
  EXPECT_TRUE(LampsOn());
  EXPECT_EQ(UiText("DayTimeText"), "21 : 0");
  const Json button = UiElement("EndDayButton");
  ASSERT_TRUE(button.is_object());
  EXPECT_EQ(button["interactable"], true);

  Ok(R"({"cmd":"clock","hour":22,"minute":30})");
  Ok(R"({"cmd":"click","ui":"EndDayButton"})");
  Ok(R"({"cmd":"step","seconds":0.3})");
  c = Clock();
  EXPECT_EQ(c["weekday"], "Wednesday");
  EXPECT_EQ(c["day"], 2);
  EXPECT_EQ(c["hour"], 9);
  EXPECT_EQ(c["minute"], 0);
  EXPECT_EQ(c["phase"], "day");
  EXPECT_EQ(c["endDayShown"], false);
  EXPECT_TRUE(DayTimeFlag());
  EXPECT_FALSE(LampsOn());
  EXPECT_EQ(UiText("EndDayButton"), "<hidden>");
  EXPECT_EQ(Send(R"({"cmd":"click","ui":"EndDayButton"})")["ok"], false);
}

}  // namespace
