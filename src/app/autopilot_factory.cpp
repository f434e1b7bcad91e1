/*
 * Scans the current world's working factories and turns the free fish parented directly to their
 * spawners into walk targets.
 */
#include "app/autopilot_factory.h"

#include "economy/factory.h"
#include "fish/fish.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace tp::autopilot_factory {

void lyingFish(int fishingLevel, bool (*worth)(ItemType), std::vector<PlanTarget>& out) {
  World* w = World::current();
  if (!w) return;
  w->forEachComponent<Factory>([&](Factory& f) {
    const ItemSpawner* s = f.Spawner.get();
    if (!s || !f.IsWorking()) return;
    const SceneObject& holder = s->object();
    for (size_t i = 0; i < holder.childCount(); ++i) {
      const SceneObject* c = holder.child(i);
      const Fish* fish = c ? c->getComponent<Fish>() : nullptr;
      // Children without a Fish component are passed over; the level limit is inclusive, so at
      // fishing level 3 a level 3 fish counts and a level 4 fish does not.
      if (!fish || !c->activeInHierarchy() || fish->IsHooked || fish->FishLevel > fishingLevel) continue;
      // A null `worth` lets every kind through.
      if (worth && !worth(fish->Type)) continue;
      out.push_back({.object = Ref<SceneObject>(const_cast<SceneObject*>(c)), .position = c->position(), .arrive = 1.2f});
    }
  });
}

}  // namespace tp::autopilot_factory
