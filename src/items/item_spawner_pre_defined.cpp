/*
 * Parents a new item to a random point from the free list and drops that point from the list.
 */
#include "items/item_spawner_pre_defined.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/time/random.h"

namespace tp {

bool ItemSpawner_PreDefined::HasSpace() const {
  return std::ranges::any_of(FreePoints, [](const Ref<SceneObject>& p) { return static_cast<bool>(p); });
}

Item* ItemSpawner_PreDefined::Spawn(bool /*Saved*/) {
  // Dead points are dropped first, so the draw is among live ones.
  std::erase_if(FreePoints, [](const Ref<SceneObject>& p) { return !p; });
  if (FreePoints.empty()) return nullptr;
  const int i = Random::range(0, static_cast<int>(FreePoints.size()));
  SceneObject* point = FreePoints[static_cast<size_t>(i)].get();
  Item* item = Item::Create(TargetItem, point, Vec3(0));
  if (!item) return nullptr;
  item->object().setLocalRotation(Quat(1, 0, 0, 0));
  // Comes after the null check: a failed make keeps the point free.
  FreePoints.erase(FreePoints.begin() + i);
  return item;
}

}  // namespace tp
