#pragma once
// What the autopilot reads of the factories: the fish lying on their grids, which the player's
// net takes like any other fish within reach. Read only: the factories own their products.

#include <vector>

#include "app/autopilot_world.h"
#include "core/item_type.h"

namespace tp::autopilot_factory {

/// Appends every fish lying in a working factory's spawner, of a level the player has reached and
/// not hooked, whose kind `worth` says is worth catching.
void lyingFish(int fishingLevel, bool (*worth)(ItemType), std::vector<PlanTarget>& out);

}  // namespace tp::autopilot_factory
