/*
 * Borrowing runs from seconds to minutes to hours, and a borrow that fails leaves the whole
 * countdown at zero.
 */
#include "core/countdown.h"

#include <fmt/format.h>

namespace tp {

bool Countdown::RemoveMinutes(int n) {
  Minute -= n;
  if (Minute >= 0) return true;
  if (Hour >= 1) {
    Hour -= 1;
    Minute += 60;
    return true;
  }
  Hour = 0;
  Minute = 0;
  return false;
}

bool Countdown::RemoveSeconds(int n) {
  Second -= n;
  if (Second >= 0) return true;
  if (RemoveMinutes(1)) {
    Second += 60;
    return true;
  }
  Second = 0;
  return false;
}

void Countdown::CatchUp(int64_t elapsedSeconds) {
  if (elapsedSeconds <= 0) return;
  if (elapsedSeconds >= TotalSeconds()) {
    Hour = Minute = Second = 0;
    return;
  }
  // The early return above guarantees that enough time is left, so both results can be ignored:
  // 2:10:05 less 4210 s gives 1:00:05, then 0:59:55.
  Hour -= static_cast<int>(elapsedSeconds / 3600);
  RemoveMinutes(static_cast<int>(elapsedSeconds / 60 % 60));
  RemoveSeconds(static_cast<int>(elapsedSeconds % 60));
}

std::string Countdown::Text() const {
  return fmt::format("{}:{:02}:{:02}", Hour, Minute, Second);
}

}  // namespace tp
