/*
 * Keeps a list of kinds in one preference key and checks it against the item table's legendary
 * kinds. Load decodes the stored text afresh on each call, and both Has and Record go through it,
 * so no decoded copy can go stale. Record is the one path that writes.
 */
#include "fish/collection_book.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/prefs_store.h"

namespace tp {

namespace {

const std::vector<ItemType>& legendaryOf(ItemTypeData* table) {
  // Static because the function returns a reference; with no table at all the list is empty, so
  // Record refuses every kind.
  static const std::vector<ItemType> none;
  if (!table) table = ItemTypeData::Shared();
  return table ? table->LegendaryTypes : none;
}

}  // namespace

CollectionBook::Read CollectionBook::Decode(std::string_view text, const std::vector<ItemType>& legendary) {
  IntArrayPrefix raw = decodeIntArrayPrefix(text);
  Read out;
  out.fault = std::move(raw.fault);
  std::vector<int> unknown;
  for (int number : raw.values) {
    const std::optional<ItemType> kind = itemTypeFromNumber(number);
    // Numbers outside the enum and kinds that are not legendary are both reported, while a repeat
    // is dropped below without a fault.
    if (!kind || std::ranges::find(legendary, *kind) == legendary.end()) {
      unknown.push_back(number);
      continue;
    }
    if (std::ranges::find(out.kinds, *kind) == out.kinds.end()) out.kinds.push_back(*kind);
  }
  if (!unknown.empty()) {
    std::string list;
    for (int n : unknown) list += (list.empty() ? "" : ", ") + std::to_string(n);
    out.fault +=
        (out.fault.empty() ? "" : "; ") + std::string("kind numbers that are no legendary kind: ") + list;
  }
  return out;
}

std::string CollectionBook::Encode(const std::vector<ItemType>& kinds) {
  std::vector<int> numbers;
  numbers.reserve(kinds.size());
  for (ItemType k : kinds) numbers.push_back(static_cast<int>(k));
  return encodeIntArray(numbers);
}

std::vector<ItemType> CollectionBook::Load(ItemTypeData* table) {
  if (!Prefs::hasKey(kKey)) return {};
  const std::string text = Prefs::getString(kKey);
  Read read = Decode(text, legendaryOf(table));
  // Comparing the whole text keeps repeated Has and Record calls from flooding the log, yet a
  // differently damaged value is still reported.
  if (!read.fault.empty() && text != logged_) {
    logged_ = text;
    spdlog::warn(
        "prefs: key '{}' is damaged ({}); keeping the {} legendary kinds it still names. The key is "
        "written whole again when the next kind is collected; delete it to start the collection afresh",
        kKey, read.fault, read.kinds.size());
  }
  return std::move(read.kinds);
}

bool CollectionBook::Record(ItemType kind, ItemTypeData* table) {
  const std::vector<ItemType>& legendary = legendaryOf(table);
  if (std::ranges::find(legendary, kind) == legendary.end()) return false;
  std::vector<ItemType> kinds = Load(table);
  // Returning before the write means a repeat kind leaves even a damaged text untouched.
  if (std::ranges::find(kinds, kind) != kinds.end()) return false;
  kinds.push_back(kind);
  Prefs::setString(kKey, Encode(kinds));
  return true;
}

bool CollectionBook::Has(ItemType kind, ItemTypeData* table) {
  const std::vector<ItemType> kinds = Load(table);
  return std::ranges::find(kinds, kind) != kinds.end();
}

}  // namespace tp
