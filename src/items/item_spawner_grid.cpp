/*
 * Hands out cells from a list of free indices: a spawn removes the smallest and stamps it on the
 * item, and the item's pick callback puts it back. The list exists only after Initiate or
 * SetMaxIndex, so a spawn before either returns null. The saved number is usable cells minus free
 * ones.
 */
#include "items/item_spawner_grid.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/level_load.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"

namespace tp {

std::string ItemSpawner_grid::Key() const {
  const std::string& guid = object().guid();
  return guid.empty() ? std::string() : LevelLoad::WorldKey + guid;
}

void ItemSpawner_grid::ensureGrid() {
  if (!GridSystem) GridSystem.emplace(StartPoint, Cells, Size);
}

void ItemSpawner_grid::Initiate() {
  ensureGrid();
  // An earlier SetMaxIndex call has already made the list, and then DefaultMaxIndex is ignored.
  if (!FreeSpaces) SetMaxIndex(DefaultMaxIndex);
  if (restored_) return;
  restored_ = true;
  const std::string key = Key();
  if (key.empty()) {
    if (!warnedNoGuid_) {
      warnedNoGuid_ = true;
      spdlog::warn("item grid \"{}\" has no guid, so what lies on it is not saved; give its object a guid",
                   object().name());
    }
    return;
  }
  save_ = LevelLoad::OnSaveData.subscribe(this, &ItemSpawner_grid::SaveData);
  const int saved = Prefs::getInt(key, 0);
  // Stops when the cells run out: 7 saved with 5 usable cells brings back 5.
  for (int i = 0; i < saved && HasSpace(); ++i) Spawn(true);
}

void ItemSpawner_grid::onDestroy() {
  save_.reset();
}

void ItemSpawner_grid::SetMaxIndex(int Index) {
  if (!FreeSpaces) FreeSpaces.emplace();
  const int cap = std::min(Index, Cells.total());
  // Growing from 4 to 6 adds cells 4 and 5; an Index of 3 adds none and MaxIndex stays 4.
  for (int i = MaxIndex; i < cap; ++i) FreeSpaces->push_back(i);
  MaxIndex = std::max(MaxIndex, cap);
}

Item* ItemSpawner_grid::Spawn(bool /*Saved*/) {
  if (!HasSpace()) return nullptr;
  ensureGrid();
  // The item is made before a cell is taken, so a failed make leaves the cell free.
  Item* item = Make();
  if (!item) return nullptr;
  const auto lowest = std::ranges::min_element(*FreeSpaces);
  const int cell = *lowest;
  FreeSpaces->erase(lowest);
  item->object().setPosition(object().position() + GridSystem->GetPos(cell));
  item->OrderIndex = cell;
  // The Ref lets an item outlive its spawner: picked after that, it frees nothing.
  item->OnPick = [self = Ref<ItemSpawner_grid>(this)](Item& picked) {
    if (ItemSpawner_grid* g = self.get()) g->ItemPicked(picked);
  };
  if (Rigidbody* rb = item->rb.get()) rb->setKinematic(true);
  return item;
}

void ItemSpawner_grid::ItemPicked(Item& item) {
  if (!FreeSpaces) return;
  // Must be read before the push, which ends the full state that OnFreeingUp reports.
  const bool wasFull = FreeSpaces->empty();
  if (std::ranges::find(*FreeSpaces, item.OrderIndex) == FreeSpaces->end() && item.OrderIndex >= 0 &&
      item.OrderIndex < MaxIndex)
    FreeSpaces->push_back(item.OrderIndex);
  if (wasFull && !FreeSpaces->empty()) OnFreeingUp();
}

void ItemSpawner_grid::SaveData() {
  const std::string key = Key();
  if (!key.empty()) Prefs::setInt(key, OccupiedCount());
}

}  // namespace tp
