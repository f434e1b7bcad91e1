#pragma once
// What the autopilot reads of the hired workers' side of the game: storages worth walking into to
// take their fish (a worker naps while its storage is full, so emptying it keeps the worker
// fishing), and the storages' content for the balance report. Read only, like autopilot_world.h.

#include "app/autopilot_world.h"

namespace tp::autopilot_workers {

/// The storage to empty now: the nearest one holding fish that is full (its workers nap) or holds at
/// least what the bag has room for, or half its capacity (amount = fish held). Invalid when none,
/// or when the bag has no room (`freeSpace` <= 0).
PlanTarget storageToEmpty(int freeSpace, const Vec3& player);

/// Fish held in the scene's storages, all together.
int storedFish();

/// Hired workers fishing in the scene (their station paid and shown).
int workersHired();

}  // namespace tp::autopilot_workers
