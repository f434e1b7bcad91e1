#pragma once
// ItemSpawner_grid: lays items out on a 3-D grid of equal cells (GridSpace) and keeps how many lie
// there across runs. Only the first MaxIndex cells are usable (SetMaxIndex grows them); a spawn
// takes the lowest free cell, and picking an item up frees its cell again. A full grid that gets a
// free cell fires OnFreeingUp.
//
// Saved: WorldKey + the object's GUID (int, the number of occupied cells), written on every save
// broadcast after Initiate; Initiate spawns that many items again, in the lowest cells (not
// necessarily where they lay). An object without a GUID is never saved (it would share its key
// with every other one): the grid then starts empty each run, and says so once.

#include <optional>
#include <string>
#include <vector>

#include "items/grid_space.h"
#include "items/item_spawner.h"
#include "platform/scene/event.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class ItemSpawner_grid : public ItemSpawner {
 public:
  // ---- authored ----
  GridCells Cells;            ///< cells along x, layers along y, rows along z
  Vec3 Size{1};               ///< metres: the size of one cell
  Vec3 StartPoint{0};         ///< metres from the spawner: the grid's corner where growth starts
  int DefaultMaxIndex = 1;    ///< usable cells at the first Initiate, >= 0

  static void describe(Schema<ItemSpawner_grid>& s) { describeGrid(s); }
  template <class T>
  static void describeGrid(Schema<T>& s) {
    describeSpawner(s);
    s.field("Cells", static_cast<GridCells T::*>(&ItemSpawner_grid::Cells))
        .field("Size", static_cast<Vec3 T::*>(&ItemSpawner_grid::Size))
        .field("StartPoint", static_cast<Vec3 T::*>(&ItemSpawner_grid::StartPoint))
        .field("DefaultMaxIndex", static_cast<int T::*>(&ItemSpawner_grid::DefaultMaxIndex))
        .min(0);
    s.method("SaveData", static_cast<void (T::*)()>(&ItemSpawner_grid::SaveData));
  }

  // ---- reads ----
  /// WorldKey + the GUID; empty without a GUID.
  std::string Key() const;
  int GetMaxIndex() const { return MaxIndex; }
  /// Free usable cells; 0 before the first Initiate or SetMaxIndex.
  int FreeCount() const { return FreeSpaces ? static_cast<int>(FreeSpaces->size()) : 0; }
  /// Occupied usable cells.
  int OccupiedCount() const { return MaxIndex - FreeCount(); }
  const GridSpace* Grid() const { return GridSystem ? &*GridSystem : nullptr; }

  // ---- ItemSpawner ----
  /// At least one free usable cell.
  bool HasSpace() const override { return FreeCount() > 0; }
  /// Builds the grid, makes DefaultMaxIndex cells usable the first time, subscribes the save and
  /// spawns the saved number of items. Restores the save once per life of the spawner: calling it
  /// again only makes sure the grid is there.
  void Initiate() override;
  /// Takes the lowest free cell: the item lies still (kinematic) at the spawner's world position +
  /// the cell's offset and frees the cell when picked. Null when full.
  Item* Spawn(bool Saved) override;
  /// Makes cells MaxIndex .. Index - 1 usable (at most the grid's cells); lowering frees nothing.
  void SetMaxIndex(int Index) override;

  /// The item lying in cell item.OrderIndex was picked: the cell is free again, and a grid that
  /// was full then fires OnFreeingUp.
  virtual void ItemPicked(Item& item);
  /// The save broadcast: the number of occupied cells.
  void SaveData();

  void onDestroy() override;

 protected:
  std::optional<GridSpace> GridSystem;
  std::optional<std::vector<int>> FreeSpaces;  ///< absent until the first SetMaxIndex
  int MaxIndex = 0;                            ///< usable cells

 private:
  void ensureGrid();
  Subscription save_;  // LevelLoad::OnSaveData
  bool restored_ = false;
  bool warnedNoGuid_ = false;
};

}  // namespace tp
