// Automation commands about the in-game clock.
#include <cmath>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/World.h"
#include "game/data/JsonRecord.h"
#include "game/day/Day.h"
#include "game/day/DayNames.h"

namespace app {

using Json = Automation::Json;

namespace {

// Keeps a day well within the range of int, so the cast in Clock can't overflow, and small enough
// for a double to hold each whole day exactly.
constexpr double kMaxDay = 1e6;
constexpr double kMaxSpeed = 1000;

}  // namespace

void Automation::RegisterDay() {
  static constexpr NamedCommand kCommands[] = {
      {"clock", &Automation::Clock},
  };
  Register(kCommands);
}

Json Automation::ClockJson(eng::World& world) {
  const game::Day* d = world.FindObjectOfType<game::Day>(true);
  // Becomes JSON null for a scene without a clock.
  if (!d) return nullptr;
  Json o = Json::object();
  o["day"] = d->day;
  o["weekday"] = game::DayNameText(d->dayIndex);
  o["hour"] = d->hours;
  // Rounded down, so a minute set to 59.999 is reported as 59.
  o["minute"] = static_cast<int>(std::floor(d->minute));
  // Anything other than dayTime is reported as "night".
  o["phase"] = d->timeName == game::Day::DayTimeName::dayTime ? "day" : "night";
  o["endDayShown"] = d->endDayShown();
  o["speed"] = game::FloatForJson(d->timeSpeed);
  return o;
}

// Sets what is given (every value is checked before anything changes), then replies the clock.
bool Automation::Clock(const Json& c, Json& r, std::string& e) {
  game::Day* d = app_.world().FindObjectOfType<game::Day>(true);
  if (!d) {
    e = "no clock in this scene";
    return false;
  }
  // Hour and minute go together: giving just one makes Number report the other as missing, instead
  // of pairing it with the running clock's value.
  const bool setTime = c.contains("hour") || c.contains("minute");
  // Starts from the clock's present values, so the unconditional writes below leave a field that
  // wasn't given as it was.
  double hour = d->hours, minute = d->minute, speed = d->timeSpeed, day = d->day;
  if (setTime) {
    // Minutes may be fractional; the upper bound of 59.999 keeps them below 60 after the
    // conversion to float.
    if (!Number(c, "hour", 0, 23, hour, e) || !Number(c, "minute", 0, 59.999, minute, e))
      return false;
    if (hour != std::floor(hour)) {
      e = "\"hour\" must be a whole number";
      return false;
    }
  }
  // A speed of 0 is accepted.
  if (c.contains("speed") && !Number(c, "speed", 0, kMaxSpeed, speed, e)) return false;
  if (c.contains("day")) {
    if (!Number(c, "day", 0, kMaxDay, day, e)) return false;
    if (day != std::floor(day)) {
      e = "\"day\" must be a whole number";
      return false;
    }
  }
  d->timeSpeed = static_cast<float>(speed);
  d->day = static_cast<int>(day);
  // Derived from the day so that the weekday stays in step with it. In a week of 7 days, day 9
  // gives index 2 and day 14 gives 0.
  d->dayIndex = d->day % game::kDaysInWeek;
  // Skipped when no time was given, so changing just the speed or the day does not reset the
  // running time.
  if (setTime) d->SetClock(static_cast<int>(hour), static_cast<float>(minute));
  // Read back from the clock after the changes, so the reply shows what it now holds and not an
  // echo of the arguments.
  r["clock"] = ClockJson(app_.world());
  return true;
}

}  // namespace app
