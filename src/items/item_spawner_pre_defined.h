#pragma once
// ItemSpawner_PreDefined: spawns items at authored points, one item per point. A spawned item sits
// at a randomly chosen free point (parented to it, at its origin); the point stays taken until its
// owner gives it back with AddPoint.

#include <vector>

#include "items/item_spawner.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class ItemSpawner_PreDefined : public ItemSpawner {
 public:
  // ---- authored ----
  std::vector<Ref<SceneObject>> FreePoints;  ///< the points not taken, in no particular order

  static void describe(Schema<ItemSpawner_PreDefined>& s) {
    describeSpawner(s);
    s.field("FreePoints", &ItemSpawner_PreDefined::FreePoints);
  }

  /// Replaces the free points.
  void SetPoints(std::vector<Ref<SceneObject>> Points) { FreePoints = std::move(Points); }
  /// Gives a point back.
  void AddPoint(SceneObject* Point) { FreePoints.emplace_back(Point); }

  /// At least one free point (a point that has gone away does not count).
  bool HasSpace() const override;
  Item* Spawn(bool Saved) override;
};

}  // namespace tp
