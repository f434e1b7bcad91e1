/*
 * Scans the current world's storages and workers afresh on each call and remembers nothing between
 * calls, so an answer holds only for that moment.
 */
#include "app/autopilot_workers.h"

#include <algorithm>
#include <limits>

#include "economy/storage.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "staff/worker.h"

namespace tp::autopilot_workers {

PlanTarget storageToEmpty(int freeSpace, const Vec3& player) {
  PlanTarget best;
  if (freeSpace <= 0) return best;
  float bestD = std::numeric_limits<float>::max();
  World::current()->forEachComponent<Storage>([&](Storage& s) {
    const int held = s.FishCount();
    if (!s.isActiveAndEnabled() || held <= 0 || s.Giving()) return;
    // With capacity 10 and room for 12 the bar is min(12, 5) = 5 fish; with room for 3 it drops to
    // 3. The inner max keeps the bar at 1 or more, even for a capacity of 1.
    const bool worth = s.IsFilled() || held >= std::min(freeSpace, std::max(1, s.Capacity() / 2));
    const float d = groundDistance(s.object().position(), player);
    if (!worth || d >= bestD) return;
    bestD = d;
    best = {.object = Ref<SceneObject>(&s.object()),
            .position = s.object().position(),
            .arrive = 0.8f,
            .amount = held};
  });
  return best;
}

int storedFish() {
  int n = 0;
  World::current()->forEachComponent<Storage>([&n](const Storage& s) { n += s.FishCount(); });
  return n;
}

int workersHired() {
  int n = 0;
  World::current()->forEachComponent<Worker>([&n](const Worker&) { ++n; });
  return n;
}

}  // namespace tp::autopilot_workers
