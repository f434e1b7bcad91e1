/*
 * Turns the authored item table into prices, icons, templates, levels and the legendary list for
 * each item type. Loading is in two stages: For parses an asset once into RawData and
 * LegendaryTypes, then the first lookup that needs the table runs InitData, which builds the typed
 * map and replaces authored prices with those from DVR. Templates and levels are resolved later,
 * on request, through the current World, and remembered. Loading skips bad rows with a logged
 * error, while checkItemTable applies the same row reader strictly and stops at the first problem.
 */
#include "core/item_type_data.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/dvr.h"
#include "platform/scene/assets.h"
#include "platform/scene/world.h"

namespace tp {

namespace {

using Json = nlohmann::json;

// A type may be written as a name or as a whole number: "ClownFish" and 4 give the same value. A
// fractional form such as 4.0 is refused.
std::optional<ItemType> readType(const Json& j) {
  if (j.is_string()) return itemTypeFromName(j.get_ref<const std::string&>());
  if (j.is_number_integer()) return itemTypeFromNumber(j.get<int64_t>());
  return std::nullopt;
}

// Returns the error text, empty on success. A missing key is a success that leaves `out` unset; a
// value that is no string and a string that does not parse share the error at the end.
std::string readColour(const Json& row, const char* key, std::optional<Color>& out) {
  if (!row.contains(key)) return {};
  const Json& j = row[key];
  if (j.is_string())
    if (auto c = Color::parseHex(j.get_ref<const std::string&>())) {
      out = *c;
      return {};
    }
  return fmt::format("/{}: expected a colour \"#RRGGBB\", got {}", key, j.dump());
}

// "" when the row is sound; otherwise "/field: problem" relative to the row.
std::string readRow(const Json& j, ItemData& out) {
  // Checks run in order and the first failure returns, so `out` may be half filled on error and
  // must then be dropped. Each key is tested with contains before it is read, because operator[]
  // on a const json must not be given an absent key.
  if (!j.is_object()) return fmt::format(": expected a row object, got {}", j.dump());
  if (!j.contains("type")) return ": the row has no \"type\"";
  auto type = readType(j["type"]);
  if (!type)
    return fmt::format("/type: unknown item type {}; use an ItemType name such as \"ClownFish\"",
                       j["type"].dump());
  out.Type = *type;
  if (!j.contains("template") || !j["template"].is_string() ||
      j["template"].get_ref<const std::string&>().empty())
    return "/template: expected the name of a template, e.g. \"Fish_ClownFish\"";
  out.ItemTemplate = j["template"].get<std::string>();
  if (!j.contains("icon")) return "/icon: every row needs an icon (a silhouette name or {\"base\": ...})";
  const Json& icon = j["icon"];
  // An empty silhouette name fails both accepted forms and ends in the error branch.
  if (icon.is_string() && !icon.get_ref<const std::string&>().empty()) {
    out.Icon.base = icon.get<std::string>();
  } else if (icon.is_object() && icon.contains("base") && icon["base"].is_string() &&
             !icon["base"].get_ref<const std::string&>().empty()) {
    out.Icon.base = icon["base"].get<std::string>();
    // The paths join up: "/icon" plus "/body: ..." and the caller's "/items/3" read as
    // "/items/3/icon/body: ...".
    if (auto e = readColour(icon, "body", out.Icon.body); !e.empty()) return "/icon" + e;
    if (auto e = readColour(icon, "pattern", out.Icon.pattern); !e.empty()) return "/icon" + e;
  } else {
    return fmt::format(
        "/icon: expected a silhouette name or {{\"base\": name, \"body\": \"#RRGGBB\", \"pattern\": "
        "\"#RRGGBB\"}}, got {}",
        icon.dump());
  }
  // The price is optional; without it the field keeps its initial value.
  if (j.contains("price")) {
    if (!j["price"].is_number_integer())
      return fmt::format("/price: expected an integer, got {}", j["price"].dump());
    // Clamped as 64-bit before narrowing to int: -5 becomes 0, and 5000000000 becomes 1073741824
    // (1 << 30).
    out.Price = static_cast<int>(std::clamp<int64_t>(j["price"].get<int64_t>(), 0, 1 << 30));
  }
  return {};
}

// The FishLevel a template sets on any of its root components: its own overrides first, then its
// components, then the template it is made from.
std::optional<int> levelInTemplate(const Json& spec, Assets& assets, int depth) {
  // The starting template has depth 0, so at most nine templates are examined along one chain.
  if (depth > 8 || !spec.is_object()) return std::nullopt;  // a template loop: give up
  auto fromObject = [](const Json& o) -> std::optional<int> {
    if (o.is_object() && o.contains("FishLevel") && o["FishLevel"].is_number_integer())
      return o["FishLevel"].get<int>();
    return std::nullopt;
  };
  // The order gives a derived template's override precedence over what it inherits. The first
  // integer FishLevel found ends the search.
  if (spec.contains("set") && spec["set"].is_object())
    for (const auto& [type, fields] : spec["set"].items())
      if (auto l = fromObject(fields)) return l;
  if (spec.contains("components") && spec["components"].is_array())
    for (const Json& c : spec["components"])
      if (auto l = fromObject(c)) return l;
  // Only reached when this template sets no level itself; an unknown base name falls through to
  // nullopt.
  if (spec.contains("template") && spec["template"].is_string())
    if (const Template* base = assets.findTemplate(spec["template"].get<std::string>()))
      return levelInTemplate(base->spec, assets, depth + 1);
  return std::nullopt;
}

// Keyed by the asset's address, so two assets with equal contents still get separate tables. Each
// table has its own heap object, so adding another does not move it.
std::map<const DataAsset*, std::unique_ptr<ItemTypeData>>& sharedTables() {
  static std::map<const DataAsset*, std::unique_ptr<ItemTypeData>> tables;
  return tables;
}

// Shared empty values that let the getters return a reference even when a type has no row.
const ItemIcon kNoIcon{};
const std::string kNoName{};

}  // namespace

// Fills only the authored data. Remote prices are not read here, so parsing a table does not fix
// the DVR values for the run.
ItemTypeData ItemTypeData::FromJson(const Json& doc, const std::string& file) {
  ItemTypeData t;
  t.File = file;
  if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
    spdlog::error(
        "{}: /items: expected a list of item rows; the item table is empty, so every item sells for 0 "
        "and has no template",
        file);
    return t;
  }
  const Json& items = doc["items"];
  for (size_t i = 0; i < items.size(); ++i) {
    ItemData row;
    if (std::string e = readRow(items[i], row); !e.empty()) {
      spdlog::error("{}: /items/{}{}; the row is left out", file, i, e);
      continue;
    }
    // Only rows already accepted count as duplicates: a broken first row for a type leaves room
    // for a later sound one.
    if (std::any_of(t.RawData.begin(), t.RawData.end(),
                    [&](const ItemData& r) { return r.Type == row.Type; })) {
      spdlog::error("{}: /items/{}: a second row for {}; the first one is kept, delete this one", file, i,
                    itemTypeName(row.Type));
      continue;
    }
    t.RawData.push_back(std::move(row));
  }
  if (doc.contains("legendary")) {
    const Json& leg = doc["legendary"];
    if (!leg.is_array()) {
      spdlog::error("{}: /legendary: expected a list of item type names; no kind is legendary", file);
    } else {
      // Unknown entries are dropped one by one. An entry need not have an item row, since this
      // list is kept apart from the rows.
      for (size_t i = 0; i < leg.size(); ++i) {
        if (auto type = readType(leg[i]))
          t.LegendaryTypes.push_back(*type);
        else
          spdlog::error("{}: /legendary/{}: unknown item type {}; left out", file, i, leg[i].dump());
      }
    }
  }
  return t;
}

// Gives the sale price that replaces the authored one. Tuned prices go through dvrAsInt to fit an
// int; kinds with a literal here cannot be tuned remotely. Types not listed, such as Cash, Octopus
// or Cod, sell for 0, so a new kind needs a case here before it can earn anything.
int ItemTypeData::ReadDVR(ItemType type) {
  const DVRValues& v = DVR::Values();
  switch (type) {
    case ItemType::Prawn:
      return dvrAsInt(v.PROWN_PRICE);
    case ItemType::ClownFish:
      return dvrAsInt(v.CLOWNFISH_PRICE);
    case ItemType::Lobster:
      return dvrAsInt(v.LOBSTER_PRICE);
    case ItemType::SeaHorse:
      return dvrAsInt(v.SEAHORSE_PRICE);
    case ItemType::Crocodile:
      return dvrAsInt(v.CROCODILE_PRICE);
    case ItemType::JellyFish:
      return dvrAsInt(v.JELLYFISH_PRICE);
    case ItemType::CatFish:
      return dvrAsInt(v.CATFISH_PRICE);
    case ItemType::Turtle:
      return dvrAsInt(v.TURTLE_PRICE);
    case ItemType::Squid:
      return dvrAsInt(v.SQUID_PRICE);
    case ItemType::Crab:
      return dvrAsInt(v.CRAB_PRICE);
    case ItemType::Mudskipper:
      return dvrAsInt(v.MUDSKEEPER_PRICE);
    case ItemType::Piranha:
      return dvrAsInt(v.PIRANHA_PRICE);
    case ItemType::Tuna:
      return dvrAsInt(v.TONA_PRICE);
    case ItemType::Carp:
      return dvrAsInt(v.CARP_PRICE);
    case ItemType::Salmon:
      return dvrAsInt(v.SALAMON_PRICE);
    case ItemType::ArowAna:
      return dvrAsInt(v.AROWANA_PRICE);
    case ItemType::Koi:
      return dvrAsInt(v.KOI_PRICE);
    case ItemType::Angler:
      return dvrAsInt(v.ANGLER_PRICE);
    case ItemType::Pseudochromis:
      return dvrAsInt(v.PSEUDOCHROMIS_PRICE);
    case ItemType::Surgeon:
      return dvrAsInt(v.SURGEON_PRICE);
    case ItemType::Moorish:
      return dvrAsInt(v.MOORISH_PRICE);
    case ItemType::Puffer:
      return dvrAsInt(v.PUFFER_PRICE);
    case ItemType::GoldFish:
      return dvrAsInt(v.GOLDFISH_PRICE);
    case ItemType::Prawn_2:
      return 570;  // fixed: PROWNTWO_PRICE is read but never used
    case ItemType::FlyingFish:
      return dvrAsInt(v.FLYING_FISH_PRICE);
    case ItemType::ArcticChar:
      return dvrAsInt(v.ARCTICHAR_PRICE);
    case ItemType::ButterflyFish:
      return dvrAsInt(v.BUTTERFLY_PRICE);
    case ItemType::FlowerHorn:
      return dvrAsInt(v.FLOWERHORN_PRICE);
    case ItemType::GoldenFish:
      return 100;
    case ItemType::Discus:
      return 700;
    case ItemType::Pike:
      return 750;
    case ItemType::LionFish:
      return 800;
    case ItemType::Arowana_2:
      return 850;
    case ItemType::TiggerFish:
      return 900;
    case ItemType::Perch:
      return 950;
    case ItemType::Mandarin:
      return 1000;
    case ItemType::Koi_2:
      return 1050;
    default:
      return 0;
  }
}

// Rebuilds the lookup data from the authored rows, which stay unchanged. With default values a
// ClownFish row gets 80, capped by MaxPrice, whatever price the file gives. Because the map is
// cleared first, a repeated call invalidates pointers and references to earlier rows.
void ItemTypeData::InitData() {
  data_.clear();
  for (const ItemData& r : RawData) {
    ItemData copy = r;
    copy.Price = std::clamp(ReadDVR(r.Type), 0, MaxPrice);
    // If RawData holds two rows for one type, emplace keeps the first, the same rule as in
    // FromJson.
    data_.emplace(copy.Type, std::move(copy));
  }
  legendaries_ = LegendaryTypes;
  built_ = true;
}

// Common path of the price, icon and template getters: builds the table if needed, then returns a
// pointer into the map, or null for a type without a row.
const ItemData* ItemTypeData::row(ItemType type) {
  if (!built_) InitData();
  if (auto it = data_.find(type); it != data_.end()) return &it->second;
  // The authored table is meant to list every type; say so once per type and carry on.
  if (std::find(reportedMissing_.begin(), reportedMissing_.end(), type) == reportedMissing_.end()) {
    reportedMissing_.push_back(type);
    spdlog::error(
        "{}: /items: no row for {} ({}); add one with its template and icon. Until then it sells for 0 "
        "and cannot be made",
        File.empty() ? "item table" : File, itemTypeName(type), static_cast<int>(type));
  }
  return nullptr;
}

// A result of 0 can mean a missing row as well as a price of 0.
int ItemTypeData::GetPrice(ItemType type) {
  const ItemData* r = row(type);
  return r ? r->Price : 0;
}

const ItemIcon& ItemTypeData::GetIcon(ItemType type) {
  const ItemData* r = row(type);
  return r ? r->Icon : kNoIcon;
}

const std::string& ItemTypeData::GetTemplateName(ItemType type) {
  const ItemData* r = row(type);
  return r ? r->ItemTemplate : kNoName;
}

// Without a current World this returns null and remembers nothing, so a later call can still
// succeed. The row is fetched first, so a missing row is reported even then.
const Template* ItemTypeData::GetTemplate(ItemType type) {
  const ItemData* r = row(type);
  World* w = World::current();
  if (!r || !w) return nullptr;
  // Looked up once per type: a missing template file is reported once, not searched every frame.
  if (auto it = templates_.find(type); it != templates_.end()) return it->second;
  std::string error;
  const Template* t = w->assets().findTemplate(r->ItemTemplate, &error);
  if (!t)
    spdlog::error("{}: the row of {} names template \"{}\": {}; add the template or fix the name", File,
                  itemTypeName(type), r->ItemTemplate, error);
  // A failed lookup is stored too, as null; the cache test above checks for the entry, not for a
  // non-null pointer.
  templates_[type] = t;
  return t;
}

// The level comes from the template's FishLevel, not from the item row. The result is remembered,
// so the template chain is walked, and its warning logged, once per type.
int ItemTypeData::GetLevel(ItemType type) {
  if (!built_) InitData();
  if (auto it = levels_.find(type); it != levels_.end()) return it->second;
  int level = 0;
  if (const Template* t = GetTemplate(type)) {
    // World::current() can be dereferenced here because GetTemplate returns a template only when a
    // World exists.
    if (auto l = levelInTemplate(t->spec, World::current()->assets(), 0))
      level = *l;
    else
      spdlog::warn("{}: template \"{}\" of {} sets no FishLevel; its level counts as 0", t->file, t->name,
                   itemTypeName(type));
  }
  levels_[type] = level;
  return level;
}

// Looks only at the legendary list, so a type without a row can still be legendary, and no missing
// row is reported.
bool ItemTypeData::IsLegendary(ItemType type) {
  if (!built_) InitData();
  return std::find(legendaries_.begin(), legendaries_.end(), type) != legendaries_.end();
}

// Holds only types that have a row, in enum number order, with the final prices.
const std::map<ItemType, ItemData>& ItemTypeData::Data() {
  if (!built_) InitData();
  return data_;
}

const std::vector<ItemType>& ItemTypeData::Legendaries() {
  if (!built_) InitData();
  return legendaries_;
}

// The first call for an asset parses it; later calls return the same object with its remembered
// templates and levels. Changes to the asset's JSON after that are not picked up.
ItemTypeData& ItemTypeData::For(const DataAsset& asset) {
  auto& tables = sharedTables();
  auto& slot = tables[&asset];
  if (!slot) slot = std::make_unique<ItemTypeData>(FromJson(asset.json, asset.file));
  return *slot;
}

ItemTypeData* ItemTypeData::For(const AssetRef& ref) {
  return ref.target ? &For(*ref.target) : nullptr;
}

// Uses the data asset named "items" of the current World; null without a World or without that
// asset. It goes through For, so a reference to the same asset reaches the same table.
ItemTypeData* ItemTypeData::Shared() {
  World* w = World::current();
  if (!w) return nullptr;
  const DataAsset* a = w->assets().findData("items");
  return a ? &For(*a) : nullptr;
}

// Destroys the tables, so pointers and references obtained from For or Shared, and references into
// those tables, must be fetched again afterwards.
void ItemTypeData::ResetForNewRun() {
  sharedTables().clear();
}

// Returns an empty string for a sound table, otherwise the path and text of the first problem.
// Unlike loading, it demands a row for every type, currencies included.
std::string checkItemTable(const Json& doc) {
  if (!doc.is_object()) return "/: expected an object with \"items\" and \"legendary\"";
  if (!doc.contains("items") || !doc["items"].is_array()) return "/items: expected a list of item rows";
  const Json& items = doc["items"];
  std::vector<bool> seen(kItemTypeCount, false);
  for (size_t i = 0; i < items.size(); ++i) {
    ItemData row;
    if (std::string e = readRow(items[i], row); !e.empty()) return fmt::format("/items/{}{}", i, e);
    // A valid index into `seen`, because readType yields only values from 0 to kItemTypeCount - 1.
    const auto n = static_cast<size_t>(row.Type);
    if (seen[n]) return fmt::format("/items/{}: a second row for {}; keep one", i, itemTypeName(row.Type));
    seen[n] = true;
  }
  // Reports the lowest missing number first: without rows for Octopus and Crab, the message names
  // Octopus (3).
  for (int n = 0; n < kItemTypeCount; ++n)
    if (!seen[static_cast<size_t>(n)])
      return fmt::format("/items: no row for {} ({}); every item type needs one",
                         itemTypeName(static_cast<ItemType>(n)), n);
  if (doc.contains("legendary")) {
    const Json& leg = doc["legendary"];
    if (!leg.is_array()) return "/legendary: expected a list of item type names";
    for (size_t i = 0; i < leg.size(); ++i)
      if (!readType(leg[i])) return fmt::format("/legendary/{}: unknown item type {}", i, leg[i].dump());
  }
  return {};
}

}  // namespace tp
