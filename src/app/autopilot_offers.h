#pragma once
// What the autopilot does with the rewarded offers, as a player would. With adverts that pay
// (--ads watch) it takes offers that move the game on: a boost when buyers queue at the till (the
// bike and the frenzy whenever they are up), and an advert zone beside an area it cannot yet pay
// for. With --ads close or none it never waits on an offer: a full-screen offer that opened anyway
// (the glass tank, when the player stood still beside it) is closed at once. Read only, like
// autopilot_world.h: it only says where to tap or walk.

#include "app/autopilot_plan.h"

namespace tp::autopilot_offers {

/// Adverts are watched to the end in this run (the simulated adverts are in watch mode).
bool advertsPay();

/// The offer goal for now, if any: a tap on a popup or a boost button (GoalKind::Panel), a walk
/// into an advert zone (GoalKind::Offer), or a wait while an advert plays (GoalKind::Idle, possible).
bool plan(const PlayerView& p, Goal& out);

}  // namespace tp::autopilot_offers
