#pragma once
// What the autopilot reads of the legendary tanks: whether a legendary fish is worth catching (a
// tank of the scene takes its kind and the player carries none of it yet: one at a time, they are
// rare) and the pouring zones of the tanks that take what the player carries. Read only, like
// autopilot_world.h: the tanks own their fish.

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
/// Adds the pouring zone of every switched-on legendary tank that takes a kind the player carries
/// (amount: the fish of those kinds carried; a legendary tank always has room).
void tanksToPour(std::vector<PlanTarget>& out);
/// Whether `zone` is a legendary tank's pouring zone with a pouring running.
bool pouring(const SceneObject& zone);
/// Legendary kinds collected so far.
int collected();

}  // namespace autopilot_legendary
}  // namespace tp
