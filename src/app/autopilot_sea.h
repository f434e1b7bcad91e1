#pragma once
// What the autopilot does with the fishing ship, as a player would. Ashore, when the load is empty
// and the nearest catchable fish is far out, it walks onto the pier and takes the boarding offer —
// with an advert when adverts pay (--ads watch), else with gems when it holds the price; never
// otherwise. Aboard, the joystick steers the ship: it sails to the nearest catchable fish (the
// ship's hooked fish first), and with the backpack full, or nothing left to catch, back into the
// docking zone, where it lets go until the countdown sets the player ashore. Read only, like
// autopilot_world.h: it only says where to steer or tap.

#include <vector>

#include "app/autopilot_plan.h"
#include "app/autopilot_world.h"

namespace tp::autopilot_sea {

/// Metres from the player to the nearest catchable fish beyond which the ship is worth boarding.
inline constexpr float kBoardBeyond = 22;

/// Aboard, the ship stands for the player: its position, its hooked fish and its steering.
void seeAboard(PlayerView& p);
/// Aboard: the goal at sea (always one: sail to a fish, to the dock, or wait for the countdown).
bool aboardPlan(const PlayerView& p, const std::vector<PlanTarget>& fish, const Goal& current, Goal& out);
/// The player could board the ship now if it wished: the scene has a pier with a ship, the fishing
/// level has reached the pier's, and a boarding can be paid (adverts pay, or the gems cover it).
/// Without that the ship's upgrades buy nothing the player gets to use.
bool boardable(int fishingLevel);
/// Ashore with an empty load and `fish` catchable: the way onto the ship when it pays.
bool boardingPlan(const PlayerView& p, const std::vector<PlanTarget>& fish, const Goal& current, Goal& out);

}  // namespace tp::autopilot_sea
