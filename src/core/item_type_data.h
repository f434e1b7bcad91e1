#pragma once
// ItemTypeData: the item table, assets/data/items.json — for every ItemType its template, its icon
// and its sale price, and the list of legendary kinds. The authored file owns templates and icons;
// sale prices come from the balance table (DVR) when the table is first built and then hold for
// the whole run, whatever the remote configuration says later.
//
// File form:
//   { "items": [ { "type": "ClownFish", "template": "Fish_ClownFish",
//                  "icon": { "base": "fish", "body": "#FF7A1A", "pattern": "#FFFFFF" } },
//                { "type": "Turtle", "template": "Fish_Turtle", "icon": "turtle" }, ... ],
//     "legendary": [ "Narwhale", "Whale", ... ] }
// An icon is a silhouette name ("fish", "turtle", ...) with optional "body" and "pattern" colours
// ("#RRGGBB"), or just the silhouette name. A row may carry an authored "price"; it is replaced by
// the tuned one when the table is built, like every other row's.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/item_type.h"
#include "platform/scene/color.h"

namespace tp {

struct Template;
struct DataAsset;
struct AssetRef;

/// How the UI draws an item: a silhouette filled with up to two colours.
struct ItemIcon {
  std::string base;              ///< silhouette name, e.g. "fish", "turtle"; empty: no icon
  std::optional<Color> body;     ///< main fill; the silhouette's own colour when absent
  std::optional<Color> pattern;  ///< stripes, spots or fins; the silhouette's own when absent
};

/// One row of the table.
struct ItemData {
  ItemType Type = ItemType::Cash;
  std::string ItemTemplate;  ///< template name under assets/templates (fish: "Fish_" + kind)
  ItemIcon Icon;
  int Price = 0;  ///< sale price of one item; the tuned value once the table is built, 0..MaxPrice
};

class ItemTypeData {
 public:
  ItemTypeData() = default;
  /// Reads a table document. Broken rows are logged naming `file`, the row and the fix, and left
  /// out; the rest of the table still works.
  static ItemTypeData FromJson(const nlohmann::json& doc, const std::string& file);

  // ---- authored ----
  std::vector<ItemData> RawData;         ///< at most one row per type, in file order
  std::vector<ItemType> LegendaryTypes;  ///< duplicates and order kept as authored
  std::string File;                      ///< where the table came from, for messages

  // ---- queries; the first of any kind builds the table ----
  int GetPrice(ItemType type);
  /// FishLevel of the row's template, read from the template's Fish settings (0 when the template
  /// is missing or sets no level). Asked only for fish kinds.
  int GetLevel(ItemType type);
  const ItemIcon& GetIcon(ItemType type);
  /// The row's template in the current world's assets; null (logged once) when it does not exist.
  const Template* GetTemplate(ItemType type);
  const std::string& GetTemplateName(ItemType type);
  bool IsLegendary(ItemType type);

  bool IsBuilt() const { return built_; }
  /// The built rows by type; builds first.
  const std::map<ItemType, ItemData>& Data();
  const std::vector<ItemType>& Legendaries();

  /// The shared table of a data asset: built once per asset and kept for the run, so every
  /// component holding "asset:items" sees the same prices.
  static ItemTypeData& For(const DataAsset& asset);
  static ItemTypeData* For(const AssetRef& ref);
  /// The game's table, assets/data/items.json of the current world; null when it cannot be read.
  static ItemTypeData* Shared();
  /// Forgets every shared table (a new run: tests and tools). Never called during play.
  static void ResetForNewRun();

  /// The sale price a type gets when the table is built: tuned for most fish, fixed for a few,
  /// 0 for the currencies and for kinds that are never sold.
  static int ReadDVR(ItemType type);
  /// The highest sale price of one item; a tuned price beyond it (or below 0) is held in range.
  static constexpr int MaxPrice = 1'000'000'000;

 private:
  void InitData();
  const ItemData* row(ItemType type);

  bool built_ = false;
  std::map<ItemType, ItemData> data_;
  std::vector<ItemType> legendaries_;
  std::map<ItemType, int> levels_;                 // template levels read so far
  std::map<ItemType, const Template*> templates_;  // looked up so far (null: missing)
  std::vector<ItemType> reportedMissing_;          // types already logged as having no row
};

/// The "items" document check of `tidepool scene check`: "" when sound, else "/path: what is wrong".
/// A sound table has exactly one row for each of the kItemTypeCount types.
std::string checkItemTable(const nlohmann::json& doc);

}  // namespace tp
