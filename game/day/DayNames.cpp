/*
 * Looks a weekday up in a fixed table, Monday first, checking the index before the table is read.
 */
#include "game/day/DayNames.h"

namespace game {

const char* DayNameText(int dayIndex) {
  static constexpr const char* kNames[kDaysInWeek] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                      "Friday", "Saturday", "Sunday"};
  return dayIndex >= 0 && dayIndex < kDaysInWeek ? kNames[dayIndex] : "";
}

}  // namespace game
