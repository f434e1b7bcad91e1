#pragma once
// Countdown: the hours-minutes-seconds arithmetic of a Timer, kept apart so the borrow rules are
// plain to read and test. Minute and Second stay within 0-59 while a countdown runs; nothing ever
// goes below 0:00:00.

#include <cstdint>
#include <string>

namespace tp {

struct Countdown {
  int Hour = 0;
  int Minute = 0;  ///< 0-59
  int Second = 0;  ///< 0-59

  /// Minute -= n (0-59), borrowing an hour when needed. False when there was no hour left to
  /// borrow: the minutes are then 0.
  bool RemoveMinutes(int n);
  /// Second -= n (0-59), borrowing a minute when needed; false (seconds 0) when none was left.
  bool RemoveSeconds(int n);
  /// Takes off `elapsedSeconds` of wall-clock time as a whole, days included. At least the whole
  /// remaining time leaves 0:00:00; a negative amount (the clock was set back) takes nothing.
  void CatchUp(int64_t elapsedSeconds);

  bool Done() const { return Hour <= 0 && Minute <= 0 && Second <= 0; }
  int64_t TotalSeconds() const { return int64_t{Hour} * 3600 + int64_t{Minute} * 60 + Second; }
  /// "4:00:00", "0:00:07": hours as a plain number, minutes and seconds two digits.
  std::string Text() const;
};

}  // namespace tp
