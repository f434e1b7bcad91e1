#pragma once
// PlayerLink: what the money and the HUD's load displays read of the player controller — its
// fishing level, its load and its three load events. The player controller (player/) is a carrier
// and builds on items, so the inventory displays below it cannot name it; it hands itself over
// here from its onCreate with Attach and the link forgets it by itself once the controller is
// destroyed.
// Nobody attached (a scene without a player, or before the player lands): level 0, load 0 of 0,
// no events — the displays then show nothing and analytics report level 0.

#include <functional>

#include "core/i_item_container.h"
#include "core/item_type.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

namespace tp {

class PlayerLink {
 public:
  /// Everything points into the player controller, which must outlive nothing here: `Owner` going
  /// away makes every read fall back to the defaults.
  struct Source {
    Component* Owner = nullptr;                         ///< the player controller
    const IItemContainer* Container = nullptr;          ///< its counts (ItemCount)
    const int* FishingLevel = nullptr;                  ///< the player's main progress number
    const int* InventoryItems = nullptr;                ///< carried load
    const int* InventoryCapacity = nullptr;             ///< maximum load
    Event<ItemType>* OnCatch = nullptr;                 ///< a carried item was picked; its flight starts
    Event<ItemType>* OnCatchReach = nullptr;            ///< a picked, carried item landed in the pack
    Event<ItemType, int>* OnInventoryUpdate = nullptr;  ///< a count changed: type, new count
    /// Connects (true) or detaches the player from the touch input; the flag keeps or stops its
    /// current movement (the camera lends itself elsewhere with it).
    std::function<void(bool In, bool KeepMovement)> Plug = nullptr;
  };

  static void Attach(const Source& s) {
    source() = s;
    owner() = s.Owner;
  }
  /// Forgets `who` if it is the attached player (a player going away early may call it).
  static void Detach(const Component* who) {
    if (owner().get() == who) Attach({});
  }

  static bool Present() { return static_cast<bool>(owner()); }
  static SceneObject* Body() { return Present() ? &owner()->object() : nullptr; }
  /// `touched` (what a trigger met) is the player's body or a part of it, tagged "Carrier": a worker
  /// or another carrier is not. False without a player.
  static bool IsBody(const SceneObject& touched) {
    if (!touched.compareTag("Carrier")) return false;
    const SceneObject* player = Body();
    for (const SceneObject* o = &touched; o && player; o = o->parent())
      if (o == player) return true;
    return false;
  }
  static int FishingLevel() { return read(source().FishingLevel); }
  static int InventoryItems() { return read(source().InventoryItems); }
  static int InventoryCapacity() { return read(source().InventoryCapacity); }
  static int ItemCount(ItemType t) {
    return Present() && source().Container ? source().Container->ItemCount(t) : 0;
  }
  /// Connects or detaches the player's input; nothing without a player.
  static void Plug(bool In, bool KeepMovement) {
    if (Present() && source().Plug) source().Plug(In, KeepMovement);
  }
  static Event<ItemType>* OnCatch() { return Present() ? source().OnCatch : nullptr; }
  static Event<ItemType>* OnCatchReach() { return Present() ? source().OnCatchReach : nullptr; }
  static Event<ItemType, int>* OnInventoryUpdate() {
    return Present() ? source().OnInventoryUpdate : nullptr;
  }

 private:
  static int read(const int* p) { return Present() && p ? *p : 0; }
  static Source& source() {
    static Source s;
    return s;
  }
  static Ref<Component>& owner() {
    static Ref<Component> o;
    return o;
  }
};

}  // namespace tp
