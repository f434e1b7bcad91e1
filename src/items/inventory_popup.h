#pragma once
// InventoryPopup: the icon that pops above the player when a caught item lands in the pack. It
// shows the last landed type; the player controller tells it when (OnCatchReach, via PlayerLink).
// Its object stands where the player stands (set after every frame's movement, in lateTick), so
// the pop clip animates the icon above the player without turning with them.

#include "core/item_type.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"

namespace tp {

class InventoryPopup : public Component {
 public:
  AssetRef ItemData;     ///< icon source; the shared item table when unset
  Ref<Image> ItemIcon;   ///< the picture above the player (on a world canvas)
  Ref<ClipPlayer> Anim;  ///< its pop clip (the player's default clip); found on this object when unset

  static void describe(Schema<InventoryPopup>& s) {
    s.field("ItemData", &InventoryPopup::ItemData);
    s.field("ItemIcon", &InventoryPopup::ItemIcon);
    s.field("Anim", &InventoryPopup::Anim);
  }

  /// Shows `Type`'s icon and restarts the pop clip.
  void Pop(ItemType Type);

  void onCreate() override;
  void onDestroy() override;
  void lateTick() override;
};

}  // namespace tp
