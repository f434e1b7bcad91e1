#pragma once
// CollectionBook: the player's legendary collection, the kinds put into a legendary tank at least
// once, in the order they first came. The global "Collection" key owns the truth, as an int array
// of kind numbers (Base64 of the marker byte 1 and 4 bytes a kind, least significant first);
// a kind is written the moment it is collected, so the collection is shared by every world and
// outlives a kill. The panel (LegendaryCollection) only shows it.
//
// A damaged value is read as far as it goes: the kinds before a fault are kept, a kind number
// that is no legendary kind of the item table is skipped, a kind written twice counts once. It is
// logged once per damaged text, naming the key and the fix, and never wiped: the next kind
// collected writes the readable kinds back.

#include <string>
#include <string_view>
#include <vector>

#include "core/item_type.h"

namespace tp {

class ItemTypeData;

class CollectionBook {
 public:
  static constexpr const char* kKey = "Collection";

  struct Read {
    std::vector<ItemType> kinds;  ///< readable legendary kinds, first collected first, each once
    std::string fault;            ///< what was wrong with the text; "" when nothing
  };

  /// The kinds in `text`; kinds the table `legendary` (LegendaryTypes) does not list are faults.
  static Read Decode(std::string_view text, const std::vector<ItemType>& legendary);
  static std::string Encode(const std::vector<ItemType>& kinds);

  /// The saved collection, read with the table's legendary kinds (the shared table when null);
  /// a damaged value is logged once.
  static std::vector<ItemType> Load(ItemTypeData* table);
  /// Adds `kind` and writes the key at once; false (and nothing written) when it was collected
  /// before or is not legendary.
  static bool Record(ItemType kind, ItemTypeData* table);
  /// Whether `kind` is in the saved collection.
  static bool Has(ItemType kind, ItemTypeData* table);

  /// Forgets which damaged text was logged (a new run: tests and tools).
  static void ResetForNewRun() { logged_.clear(); }

 private:
  static inline std::string logged_;  // the last damaged text reported
};

}  // namespace tp
