#pragma once
// The local date and time the game reads (timers, idle rewards, quit time). Injectable: the window
// game reads the system clock; headless runs and tests start at a chosen moment and advance with
// game time, so a run is exactly repeatable.

#include <memory>

#include "platform/time/date_time.h"

namespace tp {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalDateTime now() const = 0;

  /// The clock the game reads. Defaults to the system clock.
  static WallClock& current();
  static void use(std::shared_ptr<WallClock> clock);
  static LocalDateTime localNow() { return current().now(); }
};

class SystemWallClock final : public WallClock {
 public:
  LocalDateTime now() const override { return LocalDateTime::nowLocal(); }
};

/// Starts at `start` and moves on with game time (Time::time), plus any manual advance.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(LocalDateTime start);
  LocalDateTime now() const override;
  void set(LocalDateTime start);  ///< the clock reads `start` now
  void advance(double seconds) { offset_ += seconds; }

 private:
  LocalDateTime start_;
  double offset_ = 0;
  double timeAtStart_ = 0;
};

}  // namespace tp
