#pragma once
// ItemSpawner: puts items of one template into the world — the base of the three placements
// (free points, a throw, a saved grid). The spawner makes the item (from its pool, parented under
// the spawner) and each kind places it; whoever picks the item up owns it from then on. A spawner
// that was full says so through OnFreeingUp when a place frees up (the grid; the factory waits on it).

#include "items/item.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/type_registry.h"

namespace tp {

class ItemSpawner : public Component {
 public:
  // ---- authored ----
  TemplateRef TargetItem;  ///< the Item template spawned

  /// A full spawner got a free place.
  Event<> OnFreeingUp;

  /// The field every spawner shares; each concrete spawner's describe calls it.
  template <class T>
  static void describeSpawner(Schema<T>& s) {
    s.field("TargetItem", static_cast<TemplateRef T::*>(&ItemSpawner::TargetItem)).required();
  }

  // ---- overridable, in slot order ----
  /// There is room for one more item. Always here.
  virtual bool HasSpace() const { return true; }
  /// Gets the spawner ready (the grid restores its saved items). Nothing here.
  virtual void Initiate() {}
  /// Makes one item and places it; null when there is no room or the template cannot be pooled.
  /// `Saved`: the item is one restored from the save.
  virtual Item* Spawn(bool Saved);
  /// The number of usable places. Nothing here.
  virtual void SetMaxIndex(int /*Index*/) {}

 protected:
  /// An instance of TargetItem under the spawner at its origin, or null (the pool says why).
  Item* Make();
};

}  // namespace tp
