#pragma once
// ITileItem: something that appears with a bought floor tile (Tile). The tile owns when; the item
// owns how it appears.

namespace tp {

class ITileItem {
 public:
  virtual ~ITileItem() = default;
  /// Appear. `New`: the tile has just been bought (after its build animation); false when the tile
  /// is restored as already owned at a load.
  virtual void Activate(bool New) = 0;
};

}  // namespace tp
