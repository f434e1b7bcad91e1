#pragma once
// IItemContainer: how a building that takes items (an aquarium, storage, a pay-to-unlock area, a
// special customer) sees a carrier — the player, a worker or the ship. The carrier owns its counts;
// the building only asks and takes one item at a time.

#include <vector>

#include "core/item_type.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"

namespace tp {

class Item;

class IItemContainer {
 public:
  virtual ~IItemContainer() = default;

  /// A point 1.2 m above the carrier, where flying items leave from.
  virtual Vec3 BasePos() const = 0;
  /// Takes one item of `type`: false (and TargetItem left null) when the count is 0; otherwise the
  /// count drops by one and TargetItem is the item to fly (taken from the pack or newly made), or
  /// null when the carrier has no pack to show it. A building that takes fish casts it itself.
  virtual bool GetItems(ItemType type, Ref<Item>& TargetItem) = 0;
  /// Every type the carrier has counted, including those at 0, in the carrier's own order.
  virtual std::vector<ItemType> GetContainingTypes() const = 0;
  /// The type has been counted (its count may be 0).
  virtual bool HasItemType(ItemType type) const = 0;
  /// The count; 0 when absent.
  virtual int ItemCount(ItemType type) const = 0;
  /// True only for the player.
  virtual bool IsPlayer() const = 0;
  /// A flag a draining building may set while it takes from this carrier.
  virtual bool Isdepleting() const = 0;
  virtual void SetIsdepleting(bool depleting) = 0;
  /// Asks the building that drains this carrier to start (true) or stop (false). Only the player
  /// raises it: false when a touch begins, true when it ends. Buildings that drain only while the
  /// player stands still subscribe when the player enters their zone and unsubscribe when it leaves.
  virtual Event<IItemContainer*, bool>& OnDeplete() = 0;
};

}  // namespace tp
