#pragma once
// ItemType: every countable thing in the game, the two currencies and every kind of fish, as one
// number. The numbers and the names are both written into saved games and scene files, so neither
// may ever change; new kinds only ever go on the end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tp {

/// Read-by-name support of authored files (declared with the scene reader, platform/scene/json_read.h).
template <class E>
struct EnumNames;

enum class ItemType : int32_t {
  Cash = 0,
  Prawn = 1,
  Narwhale = 2,
  Octopus = 3,
  ClownFish = 4,
  Lobster = 5,
  SeaHorse = 6,
  Crocodile = 7,
  JellyFish = 8,
  CatFish = 9,
  Turtle = 10,
  RiverDolphin = 11,
  Squid = 12,
  Crab = 13,
  Whale = 14,
  Mudskipper = 15,
  Piranha = 16,
  Tuna = 17,
  Carp = 18,
  Salmon = 19,
  Dolphin = 20,
  Beluga = 21,
  ArowAna = 22,
  Koi = 23,
  Angler = 24,
  Pseudochromis = 25,
  Surgeon = 26,
  Moorish = 27,
  HammerHead = 28,
  Puffer = 29,
  GoldFish = 30,
  Prawn_2 = 31,
  FlyingFish = 32,
  ArcticChar = 33,
  ButterflyFish = 34,
  FlowerHorn = 35,
  GoldenFish = 36,
  Discus = 37,
  Pike = 38,
  LionFish = 39,
  Arowana_2 = 40,
  TiggerFish = 41,
  Perch = 42,
  Mandarin = 43,
  Koi_2 = 44,
  Stingray = 45,
  Stingray_2 = 46,
  SawFish = 47,
  Angler_2 = 48,
  Cod = 49,
  Eelpot = 50,
  Flounder = 51,
  JellyFish_2 = 52,
  Nelma = 53,
  PinkSalmon = 54,
  Seal = 55,
  Walrus = 56,
  Penguin = 57,
  Gem = 58,
  Orca = 59,
};

/// Number of ItemType values; they run 0 .. kItemTypeCount - 1 without gaps.
inline constexpr int kItemTypeCount = 60;

/// The value's name as saved and as written in scene files ("ClownFish"); "" for a number outside
/// the table (an old or damaged save).
std::string_view itemTypeName(ItemType type);
/// The value for a name, exactly as spelled (case matters: "Koi" and "Koi_2" are both kinds).
std::optional<ItemType> itemTypeFromName(std::string_view name);
/// The value for a saved number; nullopt outside 0 .. kItemTypeCount - 1.
std::optional<ItemType> itemTypeFromNumber(int64_t number);

/// Cash and Gem are the currencies; everything else is a kind of fish the player can carry.
inline bool isCurrency(ItemType t) {
  return t == ItemType::Cash || t == ItemType::Gem;
}

template <>
struct EnumNames<ItemType> {
  static const std::vector<std::pair<std::string, ItemType>>& entries();
};

}  // namespace tp
