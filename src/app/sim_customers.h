#pragma once
// CustomerWatch: the balance run's check that no customer is ever stuck. Once a second it looks at
// every buyer out on the promenade; a buyer that should be on its way (looking for a tank, walking
// to the queue or to the exit) but has neither moved nor changed what it is doing for StuckAfter
// seconds is counted as stuck. Standing in the queue or waiting at an empty tank for a fish is what
// buyers are meant to do, and is never counted. The watch only reads the game.

#include <string>
#include <unordered_map>

#include "platform/scene/math.h"

namespace tp {

class World;

class CustomerWatch {
 public:
  /// Seconds a buyer on its way may stand still before it counts as stuck.
  static constexpr double StuckAfter = 60;

  /// Looks at every active buyer at simulated time `t` (seconds).
  void look(World& world, double t);
  /// Buyers stuck right now, and the most ever seen at once.
  int stuckNow() const { return stuckNow_; }
  int mostStuck() const { return mostStuck_; }
  /// Where the first stuck buyer stood and what it was doing; empty while none was stuck.
  const std::string& firstStuck() const { return firstStuck_; }

 private:
  struct Track {
    Vec3 position{0.0f};
    int phase = -1;
    double since = 0;  // when it last moved or changed phase
    bool active = false;
  };
  std::unordered_map<const void*, Track> tracks_;
  int stuckNow_ = 0, mostStuck_ = 0;
  std::string firstStuck_;
};

}  // namespace tp
