#pragma once
// CarrierPack: where a carrier's picked items fly to and where the fish it hands out come from —
// a backpack that swallows them (CarrierPack_Bag), the ship's hold (CarrierPack_Ship) or the
// see-through tong tank that keeps the fish visible (CarrierPack_tong, carrier_pack_tong.h). The
// carrier owns the counts; a pack only owns the objects it shows.
//
// Fish handed out are items of the kind's template from the item table (assets/data/items.json).

#include "core/item_type.h"
#include "items/back_pack.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Item;
class ItemTypeData;

class CarrierPack : public Component {
 public:
  AssetRef ItemData;  ///< the item table ("asset:items"); default the game's shared table

  /// An item has landed in the pack.
  virtual void PutFish(Item* target) = 0;
  /// A fish object of `Type` to hand out (taken from the pack or newly made); null when the kind
  /// has no template.
  virtual Item* GetFish(ItemType Type) = 0;
  /// Local position in the pack where the next item of `Type` flies to.
  virtual Vec3 GetStorePos(ItemType Type) = 0;

  /// The authored fields every pack shares (CarrierPack itself is abstract and not registered).
  template <class T>
  static void describePack(Schema<T>& s) {
    s.field("ItemData", static_cast<AssetRef T::*>(&CarrierPack::ItemData));
  }

 protected:
  /// A new fish of `Type` from its template at the pack's position, with no parent.
  Item* MakeFish(ItemType Type);
  ItemTypeData* table() const;
};

/// The backpack: items vanish into it (back to their pool) with a "Collect" shake.
class CarrierPack_Bag : public CarrierPack {
 public:
  Ref<BackPack> Graphic;  ///< the backpack model; shown while this pack is enabled

  static void describe(Schema<CarrierPack_Bag>& s) {
    describePack(s);
    s.field("Graphic", &CarrierPack_Bag::Graphic);
  }

  void PutFish(Item* target) override;
  Item* GetFish(ItemType Type) override;
  Vec3 GetStorePos(ItemType) override { return Vec3(0); }

  void onEnable() override;
  void onDisable() override;

 private:
  void collect();
};

/// The ship's hold: items vanish into it.
class CarrierPack_Ship : public CarrierPack {
 public:
  void PutFish(Item* target) override;
  Item* GetFish(ItemType Type) override { return MakeFish(Type); }
  Vec3 GetStorePos(ItemType) override { return Vec3(0); }

  static void describe(Schema<CarrierPack_Ship>& s) { describePack(s); }
};

}  // namespace tp
