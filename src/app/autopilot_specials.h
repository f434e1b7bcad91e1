#pragma once
// What the autopilot does with special customers and the cash props, as a player would: fish a
// special customer wants are brought to it before they go into a tank; with adverts that pay
// (--ads watch) it walks to a briefcase or chest on show (the offer popup that opens there is
// tapped by autopilot_offers) and into the advert zone that cuts the special customer's countdown
// short. Read only, like autopilot_world.h: it only says where to walk.

#include <vector>

#include "app/autopilot_plan.h"

namespace tp::autopilot_specials {

/// A special customer waiting for a kind the player carries: walk into its zone (GoalKind::Quest).
/// Its zone takes fish only from a player walking in: one standing inside that is not being
/// emptied (it came back with more fish) steps out first and walks in again.
bool questGoal(const PlayerView& p, const Goal& current, Goal& out);
/// While a special customer waits: the free fish of the kinds it still lacks (beyond what the
/// player carries) replace `fish`, so those are caught first. `fish` is left alone when there are none.
void preferWanted(int fishingLevel, std::vector<PlanTarget>& fish);
/// With adverts that pay: the nearest briefcase or chest on show, or the countdown's advert zone
/// (GoalKind::Pickup).
bool pickupGoal(const PlayerView& p, Goal& out);

}  // namespace tp::autopilot_specials
