/*
 * Shows a tile and activates its items by one of two routes: Unlock does so at once as already
 * owned, while JustUnlocked starts the clips and leaves the items to a delayed TileAnimEnd.
 */
#include "items/tile.h"

#include <spdlog/spdlog.h>

#include "items/i_tile_item.h"
#include "platform/scene/scene_object.h"

namespace tp {

void Tile::activateItems(bool New) {
  for (const Ref<Component>& ref : TileItems) {
    Component* c = ref.get();
    if (!c) continue;
    if (auto* item = dynamic_cast<ITileItem*>(c)) {
      item->Activate(New);
    } else if (!warned_) {
      // One warning per tile: further wrong entries are skipped silently.
      warned_ = true;
      spdlog::warn("tile \"{}\": TileItems names \"{}\" ({}), which is no tile item; point it at a TileProp",
                   object().name(), c->object().name(), c->typeName());
    }
  }
}

void Tile::Unlock(bool Active) {
  object().setActive(Active);
  // Hiding makes no call to the tile items.
  if (Active) activateItems(false);
}

void Tile::JustUnlocked() {
  object().setActive(true);
  for (const Ref<ClipPlayer>& a : TileAnim)
    if (ClipPlayer* p = a.get()) p->play();
  invoke(&Tile::TileAnimEnd, TileAnimDelay);
}

void Tile::TileAnimEnd() {
  activateItems(true);
}

}  // namespace tp
