#pragma once
// What the autopilot reads of the worlds to cross between them: the open gates of the scene and
// whether the world still has something to buy. Read only: the gates own where they lead and
// whether they let the player through; the autopilot only walks into one.
//
// The rule it plays by: in a world, it leaves for the overworld once nothing is left on show to buy
// there, it holds at least the price of the door to the next world (WORLD_TWO_DOOR) and a next
// world exists in this build; in the overworld it pays what it can afford first (the plan's areas)
// and then walks through the open gate to the highest world, or back to the world it can earn in.
// The Grand Aquarium is no world to earn in: its visits are autopilot_hall.h's, and this rule never
// takes its gate. The last world to fish in (the one before the hall) is never left by this rule:
// once it is complete the autopilot plays on there. In the overworld a gate off to the side is
// walked to from in front of it, clear of the row of gates between (gateTo).

#include "app/autopilot_world.h"

namespace tp {

class World;

namespace autopilot_worlds {

/// The Grand Aquarium's scene: a hall to open and visit, with no fish to catch.
inline constexpr int kHallScene = 5;

/// The scene is the overworld.
bool inOverworld(World& w);
/// A pay-to-unlock area is on show and not yet paid in full.
bool hasOpenArea();
/// A pay-to-unlock area is on show whose whole remaining price `cash` covers.
bool affordableArea(int cash);
/// The overworld: metres in front of a gate the walk to it goes first, and metres off its axis
/// within which it goes straight in.
inline constexpr float kGateInFront = 3;
inline constexpr float kGateStraight = 1;
/// The open gate of the scene (switched on, paid, reacting, its level reached) that leads to scene
/// `destination` (the overworld's number for a road back), as a target for a player at `from`
/// (position: the middle of its trigger, or in the overworld kGateInFront before it while the player
/// is off to its side; amount: `destination`); invalid when there is none.
PlanTarget gateTo(World& w, int destination, const Vec3& from);
/// The gate to walk through now (position: the middle of its trigger; amount: the scene it leads
/// to), or an invalid target when the autopilot should stay.
PlanTarget gateToTake(World& w, const PlayerView& p, int cash);

}  // namespace autopilot_worlds
}  // namespace tp
