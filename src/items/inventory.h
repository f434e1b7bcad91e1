#pragma once
// Inventory: the HUD's view of the player's load — one tab per carried type, ordered by type
// number, and for every catch an icon that flies from above the player to that type's tab. The
// player controller owns the counts; the tab shows the count minus the icons still flying to it,
// so a number goes up when its icon lands. A type whose count drops to 0 keeps its tab (showing
// 0); a type never carried gets none. Reaches the player through PlayerLink (subscribes at onCreate).

#include <map>
#include <vector>

#include "core/item_type.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "ui/resource_tab.h"

namespace tp {

class Inventory : public Component {
 public:
  // ---- authored ----
  TemplateRef TabsPref;    ///< Resource_Tab template of a tab
  TemplateRef Items_pref;  ///< Collectible_UI template of the flying icon
  AssetRef ItemData;       ///< icon source; the shared item table when unset
  float Wait = 1.0f;       ///< seconds between a catch and its icon taking off

  /// Metres above the player where a caught item's icon takes off.
  static constexpr float kIconLift = 3.3f;

  // ---- run-time ----
  std::map<ItemType, Ref<Resource_Tab>> Tabs;
  std::map<ItemType, int> InWay;  ///< icons reserved or flying to a tab, per type

  static void describe(Schema<Inventory>& s) {
    s.field("TabsPref", &Inventory::TabsPref);
    s.field("Items_pref", &Inventory::Items_pref);
    s.field("ItemData", &Inventory::ItemData);
    s.field("Wait", &Inventory::Wait);
  }

  /// On every catch: one more icon on its way; it takes off Wait seconds later.
  void ReserveUI(ItemType Type);
  /// An icon landed: one fewer on its way, the tab pops and shows the player's current count.
  void ItemCollected(ItemType type, int Count);
  /// A count changed: show Count minus the icons still on their way (a tab appears for a type
  /// with a positive count).
  void UpdateInventory(ItemType Type, int Count);

  Resource_Tab* TabOf(ItemType type) const;

  void onCreate() override;
  void tick() override;
  void onDestroy() override;

 private:
  struct Pending {
    double due = 0;  // game time the icon takes off
    ItemType type = ItemType::Cash;
  };
  void launch(ItemType type);
  void placeTab(Resource_Tab& tab, ItemType type);

  std::vector<Pending> pending_;                // in take-off order (all share one Wait)
  static inline Inventory* current_ = nullptr;  // the HUD has one; icons land on the living one
};

}  // namespace tp
