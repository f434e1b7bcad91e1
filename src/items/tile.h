#pragma once
// Tile: a pay-to-unlock floor tile. Hidden until its area is paid; bought during play it shows,
// plays its build clips and, TileAnimDelay seconds later, its tile items appear as new; at every
// later load it shows with its items already there. The area's save says whether it is bought;
// the tile saves nothing.

#include <vector>

#include "core/i_spendable.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class ITileItem;

class Tile : public Component, public ISpendable {
 public:
  // ---- authored ----
  std::vector<Ref<Component>> TileItems;  ///< what appears with the tile; each must implement ITileItem
  std::vector<Ref<ClipPlayer>> TileAnim;  ///< build clips, each player's default clip

  static constexpr float TileAnimDelay = 0.3f;  ///< seconds from the build clips to the items

  static void describe(Schema<Tile>& s) {
    s.field("TileItems", &Tile::TileItems).field("TileAnim", &Tile::TileAnim);
    s.method("TileAnimEnd", &Tile::TileAnimEnd);
  }

  // ---- ISpendable ----
  /// Shows or hides the tile; shown, every tile item appears as already owned.
  void Unlock(bool Active) override;
  /// Shows the tile and plays every build clip; the items follow TileAnimDelay seconds later.
  void JustUnlocked() override;

  /// Every tile item appears as new.
  void TileAnimEnd();

 private:
  void activateItems(bool New);
  bool warned_ = false;
};

}  // namespace tp
