#pragma once
// The in-game clock: weekday and time of day on the HUD, day and night for the sky and the
// shop's lights, and the end-day button offered at night. Not stored: every game begins on
// Monday at 09:00.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/scene/SkySettings.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace game {

class Day : public eng::ComponentT<Day> {
 public:
  static constexpr const char* kTypeName = "Day";
  enum class DayTimeName { dayTime = 0, night = 1 };

  DayTimeName timeName = DayTimeName::dayTime;
  eng::SkyMaterial dayTimeMaterial = eng::SkyMaterial::Day();
  eng::SkyMaterial nightMaterial = eng::SkyMaterial::Night();
  eng::Link<eng::ui::Text> dayName;
  eng::Link<eng::ui::Text> time;
  eng::Link<eng::ui::Button> endDayButton;
  float timeSpeed = 1;  // game minutes per game second
  int day = 0;          // days passed since the start
  int hours = 9;        // 0 to 23
  float minute = 0;     // 0 up to 60
  int dayIndex = 0;     // the weekday, day modulo 7
  // The scene's sky, whose material the phases swap; none: the world's SkySettings.
  eng::Link<eng::SkySettings> sky;

  static constexpr float kEndDayDelay = 0.2f;  // game seconds from the press to the morning
  static constexpr int kDayStart = 9;          // first hour of the day phase
  static constexpr int kDayEnd = 20;           // last hour of the day phase

  bool isDayTime() const { return hours >= kDayStart && hours <= kDayEnd; }
  bool endDayShown() const;

  // The press of the end-day button: 0.2 s later the clock stands at 09:00 of the next
  // morning (of this one, when pressed after midnight).
  void EndDay();
  // Runs the clock on by `seconds` of game time, as one frame does.
  void Advance(float seconds);
  // Sets the time of day on the current day (the phase follows at once); automation and
  // tests only. Out-of-range values are refused.
  bool SetClock(int hour, float minutes);

  void DayStatus();
  void SetDayTimeMaterial();
  void SetNightMaterial();

  // "09 : 5": the hours with a leading 0, then the minutes rounded, no leading 0.
  static std::string TimeText(int hours, float minute);

  void Start() override;
  void Update() override;

 private:
  void WriteTexts();
  void SwapSky(const eng::SkyMaterial& m);
  void ShowEndDay(bool shown);
  eng::CoroutineId endDayStep_{};
};

}  // namespace game
