/*
 * Spawns from the template's pool at the spawner's own origin, placing nothing further.
 */
#include "items/item_spawner.h"

namespace tp {

Item* ItemSpawner::Spawn(bool /*Saved*/) {
  return Make();
}

Item* ItemSpawner::Make() {
  return Item::Create(TargetItem, &object(), Vec3(0));
}

}  // namespace tp
