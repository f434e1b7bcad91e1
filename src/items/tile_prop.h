#pragma once
// TileProp: a thing standing on a floor tile (a bench, a lamp, a planter) that appears with it.
// Hidden until its tile shows it; a newly bought tile pops it in with its clip, a restored tile
// simply shows it.

#include "items/i_tile_item.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class TileProp : public Component, public ITileItem {
 public:
  // ---- authored ----
  Ref<ClipPlayer> AppearAnim;  ///< its default clip plays when the tile is new; may be unset

  static void describe(Schema<TileProp>& s) { s.field("AppearAnim", &TileProp::AppearAnim); }

  void Activate(bool New) override;
};

}  // namespace tp
