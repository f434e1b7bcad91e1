#pragma once
// AutopilotHall: the autopilot's visits to the Grand Aquarium (autopilot_worlds::kHallScene), as a
// player following Sunny Bay's road pointer plays them. Once the hall's building is open (the
// fishing level its overworld gate asks) and the cash pays all that is left of the hall's door
// area, it leaves its world by the road, walks into the hall (before any other door of the
// overworld: the road pointer asks for the hall first), pays the door, pours the legendary fish it
// carries, serves the hall's till and takes its stack for a short stay, and walks back to the world
// it came from. Later it goes again, at most once every kRevisitAfter: when it carries legendary
// fish no tank of its world takes, or when the hall's stack kept at least kPileWorthVisit cash.
//
// It says only which gate to walk through (or that the hall visit holds the player there); the
// plan's other goals pay the door, pour, serve and pick up. It keeps what it saw between scenes (the
// world it came from, when it was last in the hall), so one AutopilotHall lives as long as the
// autopilot does.

#include "app/autopilot_world.h"

namespace tp {

class World;

class AutopilotHall {
 public:
  /// Seconds of game time a visit lasts at least, from the arrival; then it lasts only while the
  /// hall's till has buyers or its stack notes (a longer idle stay earned nothing in balance runs).
  static constexpr double kStaySeconds = 5;
  /// Seconds of game time a visit lasts at most, whatever still waits at the till or on the stack.
  static constexpr double kStayAtMost = 180;
  /// Seconds of game time between the end of one visit and the next one that is not for the door.
  static constexpr double kRevisitAfter = 20 * 60;
  /// Cash on the hall's saved stack that is worth a visit.
  static constexpr int kPileWorthVisit = 300;

  /// The gate to walk through now for a hall visit: from a world to the overworld, from the
  /// overworld into the hall or back to the world the visit began in, out of the hall once the
  /// visit is over. Invalid when the visit asks nothing now (then the plan's other rules hold; in
  /// the hall the player stays). `now`: seconds of game time.
  PlanTarget gate(World& w, const PlayerView& p, int cash, double now);

  /// The fishing world the last visit began in (0 before any).
  int home() const { return home_; }

 private:
  bool visitDue(int fishingLevel, int cash, double now) const;
  PlanTarget inHall(World& w, const PlayerView& p, int cash, double now);

  int home_ = 0;             // the last fishing world seen
  int lastScene_ = -1;       // the scene of the last plan
  bool returning_ = false;   // left the hall, on the way home
  double arrived_ = -1;      // game time of the arrival in the hall
  double lastVisit_ = -1e9;  // game time the last visit ended
  int hallLevel_ = 0;        // the hall gate's level, once seen in the overworld (0: not yet)
  double refusedAt_ = -1e9;  // game time the overworld last had no way into the hall
};

}  // namespace tp
