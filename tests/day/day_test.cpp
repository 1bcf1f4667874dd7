// The clock's rules in a small scene: the hour step, midnight, the end-day press, the phase
// switches and the lights that follow them. Time runs through the world's frames only.
#include "game/day/Day.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Light.h"
#include "engine/scene/SkySettings.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/day/DayNames.h"
#include "game/day/Store_Light.h"
#include "support/GameFixture.h"

namespace {

using game::Day;

// Sets up a clock with its sky, sun, two lamps, labels and end-day button, and counts the night
// and morning events. Tests place the clock with Set, let time pass and compare the labels, the
// phase and the counters.
class DayTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    actions = world->CreateObject("GameActions")->AddComponent<game::GameActions>();
    gm = world->CreateObject("GameManager")->AddComponent<game::GameManager>();
    sky = world->CreateObject("Sky")->AddComponent<eng::SkySettings>();
    sun = world->CreateObject("Sun")->AddComponent<eng::Light>();
    sun->type = eng::LightType::Directional;
    for (int i = 0; i < 2; ++i) lamps.push_back(world->CreateObject("Lamp" + std::to_string(i)));
    auto* lights = world->CreateObject("StoreLight")->AddComponent<game::Store_Light>();
    lights->directionLight = sun;
    for (eng::GameObject* l : lamps) lights->lights.emplace_back(l);
    button = world->CreateObject("EndDayButton")->AddComponent<eng::ui::Button>();
    button->gameObject()->SetActive(false);
    day = world->CreateObject("Day")->AddComponent<Day>();
    day->dayName = world->CreateObject("DayName")->AddComponent<eng::ui::Text>();
    day->time = world->CreateObject("Time")->AddComponent<eng::ui::Text>();
    day->endDayButton = button;
    day->sky = sky;
    // Both handlers are added before the first frame, so an event raised at the start would be
    // counted too.
    actions->nightHandler.Add([this] { ++nights; });
    actions->dayTimeHandler.Add([this] { ++mornings; });
    world->Frame(1.f / 60);  // Start: the first status update
  }
  // The clock as "weekday hh : m".
  std::string Shown() const { return day->dayName->text + " " + day->time->text; }
  // The weekday follows from the day number: 13 % 7 = 6 is Sunday. The date is written first, so
  // it is in place when the clock is set.
  void Set(int dayNumber, int hour, float minute) {
    day->day = dayNumber;
    day->dayIndex = dayNumber % game::kDaysInWeek;
    ASSERT_TRUE(day->SetClock(hour, minute));
  }
  void PressEndDay() {
    // The button shows only at night, so Set must have chosen a night hour. No frame runs in
    // between, which means SetClock itself has to bring the button up.
    ASSERT_TRUE(button->gameObject()->activeSelf());
    ASSERT_TRUE(button->Press());
    // A quarter of a second covers the wait of 0.2 s after a press. The 0.05 s left over adds 0.05
    // game minutes to nine o'clock, which still reads as minute 0.
    world->Step(0.25);
  }

  game::GameActions* actions = nullptr;
  game::GameManager* gm = nullptr;
  eng::SkySettings* sky = nullptr;
  eng::Light* sun = nullptr;
  std::vector<eng::GameObject*> lamps;
  eng::ui::Button* button = nullptr;
  Day* day = nullptr;
  int nights = 0, mornings = 0;
};

TEST_F(DayTest, StartsMondayNineByDayWithoutAnEventAndLetsCustomersIn) {
  EXPECT_EQ(day->timeName, Day::DayTimeName::dayTime);
  EXPECT_EQ(Shown(), "Monday 09 : 0");
  EXPECT_TRUE(gm->info.isDayTime);
  // Neither counter ever goes down, so a sum of 0 proves that no event of either kind was raised.
  EXPECT_EQ(nights + mornings, 0);
  EXPECT_FALSE(button->gameObject()->activeSelf());
}

// One game minute a second at speed 1: an hour takes a minute, so 20:59 is a second from
// night.
TEST_F(DayTest, NightFallsAtTwentyOneOnTheHourAtSpeedOne) {
  Set(0, 20, 0.f);
  // This leaves the clock at 20:59.5, just short of the hour; the label holds at 59 where plain
  // rounding would give 60.
  world->Step(59.5);
  EXPECT_EQ(Shown(), "Monday 20 : 59");
  EXPECT_EQ(nights, 0);
  // The extra frame makes sure the hour is crossed even if the summed frame times fall slightly
  // short of 60 seconds.
  world->Step(0.5 + 1.0 / 60);
  EXPECT_EQ(day->hours, 21);
  EXPECT_EQ(Shown(), "Monday 21 : 0");
  EXPECT_EQ(nights, 1);
  EXPECT_EQ(day->timeName, Day::DayTimeName::night);
  EXPECT_TRUE(button->gameObject()->activeSelf());
  EXPECT_FALSE(gm->info.isDayTime);
  // The night sky and its ambient light, the sun dimmed, the lamps lit.
  EXPECT_EQ(sky->sky.top, day->nightMaterial.top);
  eng::Vec3 s, e, g;
  // The call fills three colours, of which only the first is compared with the sky.
  eng::SkySettings::AmbientOf(day->nightMaterial, s, e, g);
  EXPECT_EQ(sky->ambientSky, s);
  EXPECT_FLOAT_EQ(sun->intensity, game::Store_Light::kNightSun);
  for (eng::GameObject* l : lamps) EXPECT_TRUE(l->activeSelf());
  // Later hours of the night raise nothing more.
  world->Step(61);
  EXPECT_EQ(day->hours, 22);
  EXPECT_EQ(nights, 1);
}

TEST_F(DayTest, MidnightMovesTheDateAndSundayGivesMonday) {
  // The day number keeps growing while the weekday wraps: day 13 is a Sunday and becomes day 14, a
  // Monday.
  struct Case {
    int day;
    const char* before;
    const char* after;
  };
  for (const Case& c :
       {Case{0, "Monday 23 : 59", "Tuesday 00 : 0"}, Case{6, "Sunday 23 : 59", "Monday 00 : 0"},
        Case{13, "Sunday 23 : 59", "Monday 00 : 0"}}) {
    SCOPED_TRACE(c.before);
    Set(c.day, 23, 59.f);
    // One frame adds about 0.017 minutes, so the date must not have moved yet. The second that
    // follows carries the clock past 60 and into the next day, with the night phase unchanged.
    world->Frame(1.f / 60);
    EXPECT_EQ(Shown(), c.before);
    world->Step(1.0);
    EXPECT_EQ(Shown(), c.after);
    EXPECT_EQ(day->day, c.day + 1);
    EXPECT_EQ(day->timeName, Day::DayTimeName::night);
  }
}

TEST_F(DayTest, EndDayGivesNineOnTheRightMorning) {
  // Before midnight the date moves on by one, so Tuesday 22:30 becomes Wednesday. After midnight
  // it has already moved, so Wednesday 03:00 stays Wednesday. The cases at 21:00 and 08:59 are the
  // first and last minutes of the night; 0.2 s of waiting takes 08:59 only to 59.2, so it is the
  // press that brings the morning.
  struct Case {
    int day;  // 1: Tuesday
    int hour;
    float minute;
    const char* after;
    int dayAfter;
  };
  for (const Case& c :
       {Case{1, 22, 30.f, "Wednesday 09 : 0", 2}, Case{2, 3, 0.f, "Wednesday 09 : 0", 2},
        Case{1, 21, 0.f, "Wednesday 09 : 0", 2}, Case{6, 23, 59.f, "Monday 09 : 0", 7},
        Case{2, 8, 59.f, "Wednesday 09 : 0", 2}}) {
    SCOPED_TRACE(std::to_string(c.day) + " " + std::to_string(c.hour));
    Set(c.day, c.hour, c.minute);
    // Read after Set, so the comparison below covers the press alone.
    const int morningsBefore = mornings;
    PressEndDay();
    EXPECT_EQ(Shown(), c.after);
    EXPECT_EQ(day->day, c.dayAfter);
    EXPECT_EQ(mornings, morningsBefore + 1);
    EXPECT_EQ(day->timeName, Day::DayTimeName::dayTime);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_TRUE(gm->info.isDayTime);
    EXPECT_FLOAT_EQ(sun->intensity, game::Store_Light::kDaySun);
    for (eng::GameObject* l : lamps) EXPECT_FALSE(l->activeSelf());
  }
}

TEST_F(DayTest, EndDayWaitsAFifthOfASecondAndASecondPressRestartsTheWait) {
  Set(1, 22, 30.f);
  ASSERT_TRUE(button->Press());
  world->Step(0.15);
  EXPECT_EQ(day->hours, 22);
  ASSERT_TRUE(button->Press());  // the first step is cancelled: the date moves on once
  // By now 0.3 s have passed since the first press, more than its wait, yet the hour is still 22:
  // the first step no longer counts. Another 0.1 s makes 0.25 s since the second press, and the
  // morning comes.
  world->Step(0.15);
  EXPECT_EQ(day->hours, 22);
  world->Step(0.1);
  EXPECT_EQ(Shown(), "Wednesday 09 : 0");
  EXPECT_EQ(mornings, 1);
}

TEST_F(DayTest, AHugeFrameAdvancesOneHourOnly) {
  Set(0, 10, 30.f);
  // Carried over in full, 30 + 5000 minutes would be more than 83 hours. The clock takes one hour
  // and drops the rest, so 10:30 becomes exactly 11:00.
  day->Advance(5000.f);  // minutes far past the hour
  EXPECT_EQ(day->hours, 11);
  EXPECT_FLOAT_EQ(day->minute, 0.f);
  EXPECT_EQ(Shown(), "Monday 11 : 0");
}

TEST_F(DayTest, TimeTextAndOutOfRangeClock) {
  // The hour is padded to two digits and the minute is not.
  EXPECT_EQ(Day::TimeText(9, 5.f), "09 : 5");
  EXPECT_EQ(Day::TimeText(14, 30.f), "14 : 30");
  EXPECT_EQ(Day::TimeText(21, 0.f), "21 : 0");
  EXPECT_EQ(Day::TimeText(9, 29.5f), "09 : 30");
  EXPECT_EQ(Day::TimeText(9, 59.6f), "09 : 59");  // rounded, never to 60
  // Hours run from 0 to 23 and minutes stay below 60. A refused call returns false and changes
  // nothing, which is why the label still shows the starting time.
  EXPECT_FALSE(day->SetClock(24, 0.f));
  EXPECT_FALSE(day->SetClock(-1, 0.f));
  EXPECT_FALSE(day->SetClock(10, 60.f));
  EXPECT_EQ(Shown(), "Monday 09 : 0");
}

}  // namespace
