#pragma once
// What the autopilot reads of the legendary tanks: whether a legendary fish is worth catching (a
// tank of the scene takes its kind and the player carries none of it yet: one at a time, they are
// rare), which of them to go for before any nearer fish (a kind no tank of the scene shows yet:
// legendary kinds swim far out, so on distance alone they never win), and the pouring zones of the
// tanks that take what the player carries. Read only, like autopilot_world.h: the tanks own their
// fish.

#include <vector>

#include "app/autopilot_world.h"
#include "core/item_type.h"

namespace tp {

class SceneObject;

namespace autopilot_legendary {

/// Whether `kind` is legendary in the shared item table.
bool isLegendary(ItemType kind);
/// A legendary fish of `kind` is worth hooking now.
bool worthCatching(ItemType kind);
/// The free fish (of a level the player has reached) of the legendary kinds worth catching that no
/// switched-on tank of the scene taking them holds yet (or that a tank in its tutorial step waits
/// for) replace `fish`, so one of those is caught first; `fish` is left alone when there are none. Once
/// poured, its kind is on show (and in the collection) and the autopilot goes back to the nearest fish.
/// Returns whether they replaced it.
bool preferUnshown(int fishingLevel, std::vector<PlanTarget>& fish);
/// The first fish the player has hooked is of a legendary kind.
bool hookedIsLegendary();
/// Adds the pouring zone of every switched-on legendary tank that takes a kind the player carries
/// (amount: the fish of those kinds carried; a legendary tank always has room).
void tanksToPour(std::vector<PlanTarget>& out);
/// The player carries a legendary fish no switched-on tank of the scene takes (the hall takes it).
bool carriesUntaken();
/// Whether `zone` is a legendary tank's pouring zone with a pouring running.
bool pouring(const SceneObject& zone);
/// Legendary kinds collected so far.
int collected();

}  // namespace autopilot_legendary
}  // namespace tp
