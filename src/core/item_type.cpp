/*
 * Converts item types between their enum value, their saved number and their spelled name. One
 * constant array holds the names with the enum value as index, so name lookup, number check and
 * the list given to the scene reader cannot disagree with each other. Unknown input is answered
 * with an empty view or nullopt.
 */
#include "core/item_type.h"

#include <array>

namespace tp {

namespace {

// In number order: the index is the value.
constexpr std::array<std::string_view, kItemTypeCount> kNames = {
    "Cash",       "Prawn",      "Narwhale", "Octopus",     "ClownFish",     "Lobster",    "SeaHorse",
    "Crocodile",  "JellyFish",  "CatFish",  "Turtle",      "RiverDolphin",  "Squid",      "Crab",
    "Whale",      "Mudskipper", "Piranha",  "Tuna",        "Carp",          "Salmon",     "Dolphin",
    "Beluga",     "ArowAna",    "Koi",      "Angler",      "Pseudochromis", "Surgeon",    "Moorish",
    "HammerHead", "Puffer",     "GoldFish", "Prawn_2",     "FlyingFish",    "ArcticChar", "ButterflyFish",
    "FlowerHorn", "GoldenFish", "Discus",   "Pike",        "LionFish",      "Arowana_2",  "TiggerFish",
    "Perch",      "Mandarin",   "Koi_2",    "Stingray",    "Stingray_2",    "SawFish",    "Angler_2",
    "Cod",        "Eelpot",     "Flounder", "JellyFish_2", "Nelma",         "PinkSalmon", "Seal",
    "Walrus",     "Penguin",    "Gem",      "Orca",
};

}  // namespace

// The value may have been cast from a bad number, so the range is tested before indexing: 60 or -1
// gives an empty view.
std::string_view itemTypeName(ItemType type) {
  const auto i = static_cast<int64_t>(type);
  return i >= 0 && i < kItemTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<ItemType> itemTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<ItemType>(i);
  return std::nullopt;
}

// The range test runs on the full 64 bits, before narrowing; cast first, 4294967297 would wrap to
// 1 and pass as Prawn.
std::optional<ItemType> itemTypeFromNumber(int64_t number) {
  if (number < 0 || number >= kItemTypeCount) return std::nullopt;
  return static_cast<ItemType>(number);
}

const std::vector<std::pair<std::string, ItemType>>& EnumNames<ItemType>::entries() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::pair<std::string, ItemType>> list = [] {
    std::vector<std::pair<std::string, ItemType>> out;
    for (size_t i = 0; i < kNames.size(); ++i)
      out.emplace_back(std::string(kNames[i]), static_cast<ItemType>(i));
    return out;
  }();
  return list;
}

}  // namespace tp
