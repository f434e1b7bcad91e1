#pragma once
// Carrier: what catches fish and carries items — the player, hired workers and the fishing ship
// derive from it. The carrier owns its counts per ItemType, its capacity and its catch zone: fish
// that enter the zone are frightened, those of a level it has reached are hooked and worn down at
// FishingPower per second until they are caught and fly into the current pack. Buildings see a
// carrier only as an IItemContainer; the carrier sees fish only as IHookables.
//
// The catch zone is a TriggerZone (by default on the child "CatchZone"). The physics world drops
// the pairs of a switched-off zone or fish without exit reports, so the carrier never trusts its
// lists blindly: it lets go of fish whose collider went off (caught by someone else, pooled), and
// empties its own list whenever it switches its zone off or is switched off itself.

#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/i_hookable.h"
#include "core/i_item_container.h"
#include "core/item_type.h"
#include "items/carrier_pack.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Collider;
class Item;

/// A fish a carrier keeps in one of its lists, with what tells whether it is still there.
struct CaughtFish {
  IHookable* fish = nullptr;
  std::weak_ptr<const void> alive;  ///< expires with the fish's component
  Ref<Collider> col;                ///< the body that entered the zone; off means it left silently

  IHookable* get() const { return alive.expired() ? nullptr : fish; }
  /// Still a live fish with its collider on.
  bool present() const;
};

class Carrier : public Component, public IItemContainer {
 public:
  Carrier() = default;

  // ---- authored ----
  float FishingPower = 1;        ///< health per second taken from each hooked fish; >= 0
  bool SendEvent = false;        ///< send "Fish_Catch:<level>:<kind>" for every catch
  int MaxHookedFishes = 1;       ///< fish hooked at once; the player's frenzy makes it 3
  int InventoryCapacity = 5;     ///< maximum carried total; the player starts with 5
  int FishingLevel = 0;          ///< fish of a higher Level are frightened but never hooked
  Ref<CarrierPack> CurrentPack;  ///< where picked items fly to; none: they vanish on arrival
  /// The catch-zone marker, a fading sprite widget: told Activate(true) while a fish is hooked and
  /// Activate(false) otherwise (a plain object is switched on and off instead).
  Ref<Component> FishCol_sprite;
  /// The catch zone; default the TriggerZone on the child "CatchZone".
  Ref<TriggerZone> CatchZone;

  // ---- state ----
  std::map<ItemType, int> Items;          ///< carried count per type; a type once added stays (maybe at 0)
  int InventoryItems = 0;                 ///< running total of Items
  bool Deplete = false;                   ///< the Isdepleting flag of a draining building
  std::vector<CaughtFish> InRangeFishes;  ///< hookable fish in the zone, not hooked, in entry order
  std::vector<CaughtFish> HookedFishes;   ///< fish being worn down, in hooking order
  std::vector<ItemType> EmptiedItems;     ///< scratch list of GiveToCarrier

  // ---- derived ----
  int FreeSpace() const { return InventoryCapacity - InventoryItems; }
  virtual bool HasStoreSpace() const { return InventoryItems < InventoryCapacity; }
  /// Hooked fish count as already carried, so each hooked fish has a place waiting for it.
  virtual bool HasStoreSpaceForHook() const {
    return static_cast<int>(HookedFishes.size()) + InventoryItems < InventoryCapacity;
  }
  bool HasItem(ItemType Type) const { return ItemCount(Type) > 0; }

  // ---- IItemContainer ----
  Vec3 BasePos() const override;
  bool GetItems(ItemType type, Ref<Item>& TargetItem) override;
  std::vector<ItemType> GetContainingTypes() const override;
  /// The kinds GetContainingTypes lists, in its order, written into `out` (as many as fit); returns
  /// how many were written. Allocates nothing.
  int ContainingTypes(std::span<ItemType> out) const;
  bool HasItemType(ItemType type) const override { return Items.contains(type); }
  int ItemCount(ItemType type) const override;
  bool Isdepleting() const override { return Deplete; }
  void SetIsdepleting(bool depleting) override { Deplete = depleting; }
  Event<IItemContainer*, bool>& OnDeplete() override { return onDeplete_; }

  // ---- operations ----
  /// Adds `Count` (may be negative) to the type's count and the total, then UpdateInventory(Type).
  void AddToInventory(ItemType Type, int Count);
  void SetCapacityAmount(int Amount) { InventoryCapacity = Amount; }
  /// A free item lying in the world is taken: false when it cannot be carried (full, not consumable).
  virtual bool PickItem(Item* item);
  /// A picked, carried item has landed: the current pack receives it.
  virtual void ItemReach(Item* item);
  /// Hook for derived carriers; runs after every count change. Nothing here.
  virtual void UpdateInventory(ItemType /*Type*/) {}
  /// Hands every carried item to `Target` at once; this carrier's counts go to 0 but its total is
  /// left as it was (the ship, the only user, measures its space against the player's load).
  void GiveToCarrier(Carrier* Target);
  /// A hooked fish's health ran out: it is picked if there is space; otherwise every hooked fish is
  /// released. False when it was not picked.
  bool CatchFish(IHookable* Target);
  /// Lets go of every fish in range (hooked fish stay hooked).
  void ClearCatches();
  /// Switches the catch zone on or off. Off lets every fish go, hooked ones too: the physics world
  /// drops the zone's pairs without exit reports, so nothing else would ever release them.
  void SetCatchZoneActive(bool Active);

  /// Called by the catch zone for every body that enters or leaves it.
  virtual void OnFishTriggerEnter(Collider& other);
  virtual void OnFishTriggerExit(Collider& other);
  /// A fish came into reach while full. Nothing here; the player and the ship flash a notice.
  virtual void MaxPickup() {}
  /// Whether this carrier may hook `Hookable` at all (workers refuse legendary kinds). True here.
  virtual bool HookCondition(IHookable* /*Hookable*/) { return true; }
  /// Hooks the first fish in range that has a place waiting for it and agrees; at most one per
  /// call, and none while MaxHookedFishes are already hooked.
  virtual void PickAFish();

  // ---- hooks ----
  void onCreate() override;
  void onDisable() override;
  void onDestroy() override;
  /// Hook damage: every hooked fish, in list order, takes FishingPower. Derived carriers call this
  /// first in their own tick.
  void tick() override;

  /// The authored fields and methods every carrier shares; each concrete carrier's describe calls it
  /// (Carrier itself is abstract and not registered).
  template <class T>
  static void describeCarrier(Schema<T>& s) {
    s.field("FishingPower", static_cast<float T::*>(&Carrier::FishingPower))
        .field("SendEvent", static_cast<bool T::*>(&Carrier::SendEvent))
        .field("MaxHookedFishes", static_cast<int T::*>(&Carrier::MaxHookedFishes))
        .field("InventoryCapacity", static_cast<int T::*>(&Carrier::InventoryCapacity))
        .field("FishingLevel", static_cast<int T::*>(&Carrier::FishingLevel))
        .field("CurrentPack", static_cast<Ref<CarrierPack> T::*>(&Carrier::CurrentPack))
        .field("FishCol_sprite", static_cast<Ref<Component> T::*>(&Carrier::FishCol_sprite))
        .field("CatchZone", static_cast<Ref<TriggerZone> T::*>(&Carrier::CatchZone));
    s.method("OnFishTriggerEnter", static_cast<void (T::*)(Collider&)>(&Carrier::OnFishTriggerEnter))
        .method("OnFishTriggerExit", static_cast<void (T::*)(Collider&)>(&Carrier::OnFishTriggerExit))
        .method("ClearCatches", static_cast<void (T::*)()>(&Carrier::ClearCatches))
        .method("SetCatchZoneActive", static_cast<void (T::*)(bool)>(&Carrier::SetCatchZoneActive));
  }

  /// Height above the carrier's position of BasePos, metres.
  static constexpr float kBaseHeight = 1.2f;
  /// Height above the carrier where consumable items fly to, metres.
  static constexpr float kConsumeHeight = 1.0f;
  /// Scale added to picked items along their flight.
  static constexpr float kPickSizeIncrease = 0.3f;

 private:
  static CaughtFish caughtOf(IHookable* fish, Collider* col);
  static IHookable* hookableOf(Collider& other);
  static bool listed(const std::vector<CaughtFish>& list, const IHookable* fish);
  static bool eraseFrom(std::vector<CaughtFish>& list, const IHookable* fish);
  void showMarker(bool on);
  void fadeMarkerIfIdle();
  // Lets go of fish that left without an exit report (collider off, pooled, destroyed).
  void dropSilentLeavers();
  // Unhooks every hooked fish; `outOfReach` also ends their fear (no exit report will come).
  void releaseHooked(bool outOfReach);
  void subscribeZone();
  void unsubscribeZone();
  void zoneEnter(Collider& other) { OnFishTriggerEnter(other); }
  void zoneExit(Collider& other) { OnFishTriggerExit(other); }

  Event<IItemContainer*, bool> onDeplete_;
  Ref<TriggerZone> subscribedZone_;
  std::vector<CaughtFish> scratch_;  // the hooked list as it was when tick began
  bool warnedNoPack_ = false;
};

/// Sends "Fish_Catch:<level>:<kind>" (value 0): the catch event of carriers with SendEvent.
void sendCatchEvent(int fishingLevel, ItemType type);

/// Calls the widget method `method` with `on` on `widget`, or switches the widget's object when the
/// widget has no such method (a plain marker object, or a widget type not built in).
void signalWidget(Component* widget, std::string_view method, bool on);

}  // namespace tp
