#pragma once
// What the autopilot reads of the tutorial: while the world's tutorial shows its guiding line, the
// step's target is where the player is meant to go, so the autopilot walks there first, as a
// newcomer following the line would. It walks to each step's target once: standing there (or after
// kGiveUpSeconds of trying), the step is left to the ordinary plan, which does what the step asks
// (catch, serve, pay); a tank the line points at is poured into at once (the ordinary plan would
// pour only a full load). A step that is a world gate is never followed: when to leave a world
// is the gates' plan (autopilot_worlds.h), which weighs what is left to buy first. Read only: the
// sequencer owns the steps and their order.

#include <vector>

#include "app/autopilot_world.h"

namespace tp {

class ITutorialTarget;

class AutopilotTutorial {
 public:
  /// Seconds after which a target not reached is left to the ordinary plan.
  static constexpr float kGiveUpSeconds = 20;
  /// Metres from the target within which the player stands there (at least; a wide marker widens it).
  static constexpr float kArrive = 1.5f;

  /// Where the tutorial line points now, when the player should walk there first (amount: the
  /// step's index); an invalid target otherwise. `now`: seconds of game time; `zones`: the pouring
  /// zones of the tanks with room (aquariumsWithRoom).
  PlanTarget target(const PlayerView& p, double now, const std::vector<PlanTarget>& zones);
  /// `step` is a tank one of whose pouring zones is in `zones` (aquariumsWithRoom).
  static bool IsTankOf(const PlanTarget& step, const std::vector<PlanTarget>& zones);

 private:
  const ITutorialTarget* step_ = nullptr;  // the step being followed, compared only
  int index_ = -1;
  double since_ = 0;
  bool done_ = false;  // reached, or given up
};

}  // namespace tp
