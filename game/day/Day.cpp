/*
 * Turns frame time into a clock, splits the clock into a day and a night phase, and tells the rest
 * of the game when the phase changes. Update feeds Advance, which rolls the hour over and calls
 * DayStatus; that picks SetDayTimeMaterial or SetNightMaterial, each of which acts only when
 * timeName differs. The morning set by EndDay does not go through DayStatus, so it updates the
 * GameManager flag itself.
 */
#include "game/day/Day.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/day/DayNames.h"

namespace game {

namespace {

constexpr int kHoursInDay = 24;
constexpr float kMinutesInHour = 60;

}  // namespace

std::string Day::TimeText(int hours, float minute) {
  std::string h = std::to_string(hours);
  if (hours < 10) h = "0" + h;
  // Rounded, but never "60": the last half minute of an hour still reads 59.
  const long m = std::min(std::lround(minute), 59L);
  return h + " : " + std::to_string(m);
}

bool Day::endDayShown() const { return endDayButton && endDayButton->gameObject()->activeSelf(); }

void Day::Start() {
  DayStatus();
  if (endDayButton) endDayButton->onClick.Add(this, &Day::EndDay);
  WriteTexts();
}

void Day::Update() { Advance(world().time.deltaTime); }

void Day::Advance(float seconds) {
  minute += timeSpeed * seconds;
  if (minute >= kMinutesInHour) {
    // One hour a frame at most, whatever the frame's length: the rest of it is dropped.
    ++hours;
    minute = 0;
    DayStatus();
    // DayStatus has just seen hour 24, which is night just as 0 is, so the wrap needs no second
    // call. When day goes from 6 to 7, dayIndex becomes 7 % 7 = 0, Monday again.
    if (hours > kHoursInDay - 1) {
      ++day;
      hours = 0;
      dayIndex = day % kDaysInWeek;
    }
  }
  WriteTexts();
}

bool Day::SetClock(int hour, float minutes) {
  // The minute range is negated as a whole so that a NaN, which fails both comparisons, is refused
  // too.
  if (hour < 0 || hour >= kHoursInDay || !(minutes >= 0.f && minutes < kMinutesInHour))
    return false;
  hours = hour;
  minute = minutes;
  DayStatus();
  WriteTexts();
  return true;
}

void Day::WriteTexts() {
  if (dayName) dayName->text = DayNameText(dayIndex);
  if (time) time->text = TimeText(hours, minute);
}

void Day::DayStatus() {
  // The flag follows the phase, so customers come by day only; the night is for restocking.
  if (hours < kDayStart || hours > kDayEnd)
    SetNightMaterial();
  else
    SetDayTimeMaterial();
  if (GameManager* gm = GameManager::Instance()) gm->info.isDayTime = isDayTime();
}

void Day::SetDayTimeMaterial() {
  // timeName starts as dayTime, so a game that starts at 09:00 raises no event here.
  if (timeName == DayTimeName::dayTime) return;
  if (GameActions* a = GameActions::Instance()) a->dayTimeHandler.Invoke();
  timeName = DayTimeName::dayTime;
  SwapSky(dayTimeMaterial);
  ShowEndDay(false);
}

void Day::SetNightMaterial() {
  if (timeName == DayTimeName::night) return;
  if (GameActions* a = GameActions::Instance()) a->nightHandler.Invoke();
  timeName = DayTimeName::night;
  SwapSky(nightMaterial);
  ShowEndDay(true);
}

void Day::SwapSky(const eng::SkyMaterial& m) {
  eng::SkySettings* s = sky ? sky.get() : eng::SkySettings::Of(world());
  if (!s) return;
  s->sky = m;
  s->RecomputeAmbient();
}

void Day::ShowEndDay(bool shown) {
  if (endDayButton) endDayButton->gameObject()->SetActive(shown);
}

void Day::EndDay() {
  // A second press within the delay replaces the first, so the date moves on once.
  if (endDayStep_) StopCoroutine(endDayStep_);
  endDayStep_ = StartCoroutine([](Day* self) -> eng::Task {
    // The hour is tested after this wait, not at the press: if midnight passes meanwhile it reads
    // 0, and the day Advance has counted is not counted twice.
    co_await eng::Wait(kEndDayDelay);
    self->endDayStep_ = {};
    // After midnight the date has already moved on.
    if (self->hours >= 21 && self->hours <= kHoursInDay) {
      ++self->day;
      self->dayIndex = self->day % kDaysInWeek;
    }
    self->hours = kDayStart;
    self->minute = 0;
    self->SetDayTimeMaterial();
    if (GameManager* gm = GameManager::Instance()) gm->info.isDayTime = self->isDayTime();
    self->WriteTexts();
  }(this));
}

}  // namespace game
