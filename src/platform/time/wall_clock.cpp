/*
 * Holds the one clock the game reads and derives the manual clock's reading from elapsed game
 * time.
 */
#include "platform/time/wall_clock.h"

#include "platform/time/time.h"

namespace tp {

static std::shared_ptr<WallClock>& slot() {
  static std::shared_ptr<WallClock> clock = std::make_shared<SystemWallClock>();
  return clock;
}

WallClock& WallClock::current() {
  return *slot();
}

void WallClock::use(std::shared_ptr<WallClock> clock) {
  // Null brings back the system clock.
  slot() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

ManualWallClock::ManualWallClock(LocalDateTime start) : start_(start), timeAtStart_(Time::time) {}

LocalDateTime ManualWallClock::now() const {
  // Started at 12:00:00 when time was 5, then advanced by 60, it reads 12:01:10 at time 15.
  return start_.plusSeconds(Time::time - timeAtStart_ + offset_);
}

void ManualWallClock::set(LocalDateTime start) {
  start_ = start;
  offset_ = 0;
  timeAtStart_ = Time::time;
}

}  // namespace tp
