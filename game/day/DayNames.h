#pragma once

namespace game {

// The weekdays, as the clock counts them from the first day of a game.
enum class DayNames {
  Monday = 0,
  Tuesday = 1,
  Wednesday = 2,
  Thursday = 3,
  Friday = 4,
  Saturday = 5,
  Sunday = 6
};

inline constexpr int kDaysInWeek = 7;

// "Monday" ... "Sunday"; an index out of the week gives "".
const char* DayNameText(int dayIndex);

}  // namespace game
