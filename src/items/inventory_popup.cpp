/*
 * Listens for landed catches, puts the landed type's icon on an image and plays the pop clip,
 * while lateTick keeps the object at the player's position.
 */
#include "items/inventory_popup.h"

#include "core/item_type_data.h"
#include "core/player_link.h"
#include "platform/scene/scene_object.h"
#include "ui/item_icon.h"

namespace tp {

void InventoryPopup::onCreate() {
  if (!Anim) Anim = object().getComponentInChildren<ClipPlayer>(true);
  if (auto* e = PlayerLink::OnCatchReach()) e->add(this, &InventoryPopup::Pop);
}

void InventoryPopup::onDestroy() {
  if (auto* e = PlayerLink::OnCatchReach()) e->remove(this, &InventoryPopup::Pop);
}

void InventoryPopup::lateTick() {
  if (const SceneObject* body = PlayerLink::Body()) object().setPosition(body->position());
}

void InventoryPopup::Pop(ItemType Type) {
  if (Image* img = ItemIcon.get()) ShowItemIcon(*img, Type, ItemTypeData::For(ItemData));
  if (ClipPlayer* a = Anim.get()) {
    // Rewinding first lets a catch that lands mid-clip start the pop over.
    a->rewind();
    a->play();
  }
}

}  // namespace tp
