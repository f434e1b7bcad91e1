#pragma once
// InventorySpace: the HUD counter of the player's load against its capacity ("4/5"), or "Maxed!"
// once the load reaches the capacity. The player controller owns both numbers (through PlayerLink);
// the counter refreshes on every count change and at start.

#include "core/item_type.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/text.h"

namespace tp {

class InventorySpace : public Component {
 public:
  Ref<Text> Value_txt;  ///< the counter label

  static constexpr const char* kMaxedText = "Maxed!";

  static void describe(Schema<InventorySpace>& s) {
    s.field("Value_txt", &InventorySpace::Value_txt);
    s.method("Refresh", &InventorySpace::Refresh);
  }

  /// Subscribed to the player's count changes; the arguments are not needed.
  void UpdateNum(ItemType Type, int Count);
  void Refresh();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
};

}  // namespace tp
