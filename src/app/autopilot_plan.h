#pragma once
// AutopilotPlanner: what the autopilot wants to do this moment. It reads the game (through
// autopilot_world.h) and picks one goal — dismiss the start menu, catch a fish, pour the load into
// an aquarium, serve at the till, pick up the cash stack, pay into an area, walk to where the
// tutorial's line points (autopilot_tutorial.h), open an upgrade station
// and tap its panel's buttons, take the fish waiting in a storage, walk through a gate to another
// world (autopilot_worlds.h), board the fishing ship and dock it again (autopilot_sea.h) — with hysteresis:
// the goal being followed is kept while it is still worth doing, and a fish is only swapped for a clearly
// closer one, so the finger does not dither between two targets.

#include <string>
#include <vector>

#include "app/autopilot_hall.h"
#include "app/autopilot_tutorial.h"
#include "app/autopilot_world.h"

namespace tp {

class World;

enum class GoalKind {
  Idle,
  DismissMenu,
  Catch,
  Pour,
  Till,
  Stack,
  Area,
  Shop,
  Panel,
  Fetch,
  Gate,
  Offer,
  Board,
  Dock,
  Quest,
  Pickup,
  Tutorial
};

/// The goal's name as the progress lines and the report print it ("catch", "pour", …).
const char* goalName(GoalKind k);

struct Goal {
  GoalKind kind = GoalKind::Idle;
  PlanTarget target;  ///< where to go; unused for Idle and DismissMenu
  /// Whether something can progress in the world (a fish to catch, a load to pour, cash to take
  /// or to pay): Idle with nothing possible is a world with nothing to do.
  bool possible = false;
  std::string why;  ///< Idle: what is missing, for the stuck report; Panel: what it taps
  /// Panel: where to tap next (screen pixels, origin bottom-left); `tapNow` false while the panel
  /// is still opening.
  Vec2 tap{0};
  bool tapNow = false;
};

/// "catch ClownFish 4.2 m away", "pay area Area_2 (300 left)", "idle: no catchable fish …".
std::string describeGoal(const Goal& g, const PlayerView& p);

class AutopilotPlanner {
 public:
  /// A fish is swapped for another only when the other is this much nearer (fraction of distance).
  static constexpr float kSwitchFraction = 0.6f;
  /// Metres from a hooked fish within which the player stops following it: below the reach of the
  /// smallest catch zone and fish, so the player never stands while the fish swims out of reach.
  static constexpr float kHookedArrive = 0.3f;
  /// Metres from a pouring zone's middle within which the player stands inside it.
  static constexpr float kPourInside = 0.9f;
  /// Metres out of the zone a player who stands inside unpoured steps before walking in again.
  static constexpr float kPourStepOut = 2.6f;
  /// Metres from the step-out point within which the player counts as there.
  static constexpr float kPourStepOutArrive = 0.4f;

  /// Where a pour aims. A tank pours only as the player walks into its zone, so one standing
  /// inside that is not being poured into (it filled up, or a buyer took fish since) first steps
  /// kPourStepOut out from the zone's middle, away from the tank, and then walks in again.
  struct PourAim {
    Vec3 position;  ///< the zone's middle, or the step-out point
    float arrive;   ///< metres: the zone's own arrive radius, or kPourStepOutArrive
    bool stepOut;   ///< aiming at the step-out point
  };
  /// `zone`: the aim of the pour goal (the zone's middle, arrive radius `zoneArrive`); `tank`: the
  /// tank's position; `steppingOut`: the goal being followed is this zone's step-out. The step-out
  /// ends wherever the player stops within its arrive radius, so it never holds a player who is
  /// already there.
  static PourAim pourAim(const Vec3& zone, float zoneArrive, const Vec3& tank, const Vec3& player,
                         bool steppingOut);

  /// The goal for now given the one being followed (`current`).
  Goal plan(World& w, const PlayerView& p, const Goal& current);

 private:
  std::vector<PlanTarget> fish_, aquariums_,
      legendaryTanks_;  // reused lists: planning allocates nothing steady
  AutopilotTutorial tutorial_;
  AutopilotHall hall_;  // remembers the world a hall visit began in
};

}  // namespace tp
