// The item model: saved numbers and names, the authored table, prices from the balance table and
// the first query building everything.

#include <set>

#include "core/core_module.h"
#include "core/dvr.h"
#include "core/item_type_data.h"
#include "core_fixture.h"
#include "platform/scene/assets.h"

namespace tp {
namespace {

using test::CoreTest;

TEST(ItemType, NumbersAndNamesAreTheSavedOnes) {
  struct Case {
    int number;
    const char* name;
  };
  const Case cases[] = {{0, "Cash"},     {4, "ClownFish"},   {22, "ArowAna"},
                        {31, "Prawn_2"}, {36, "GoldenFish"}, {41, "TiggerFish"},
                        {50, "Eelpot"},  {58, "Gem"},        {59, "Orca"}};
  for (const Case& c : cases) {
    EXPECT_EQ(itemTypeName(static_cast<ItemType>(c.number)), c.name);
    EXPECT_EQ(itemTypeFromName(c.name), static_cast<ItemType>(c.number));
  }
  std::set<std::string_view> names;
  for (int n = 0; n < kItemTypeCount; ++n) {
    const auto t = static_cast<ItemType>(n);
    names.insert(itemTypeName(t));
    EXPECT_EQ(itemTypeFromName(itemTypeName(t)), t);
  }
  EXPECT_EQ(names.size(), 60u);
  EXPECT_EQ(itemTypeName(static_cast<ItemType>(60)), "");
  EXPECT_FALSE(itemTypeFromName("clownfish"));  // names are case-sensitive: "Koi" and "Koi_2" are both kinds
  EXPECT_FALSE(itemTypeFromNumber(-1));
}

TEST(ItemType, SceneFilesWriteKindsByName) {
  LoadContext ctx(nullptr, "scene.json");
  ItemType t = ItemType::Cash;
  readJson(Json("ClownFish"), t, ctx);
  EXPECT_EQ(t, ItemType::ClownFish);
  readJson(Json(59), t, ctx);
  EXPECT_EQ(t, ItemType::Orca);
  EXPECT_THROW(readJson(Json("Clownfish"), t, ctx), LoadError);
}

// The shipped table: one row for every type, every look its own, and the legendary kinds are the
// kinds that are never sold.
TEST(ItemTable, ShippedTableIsCompleteAndConsistent) {
  std::string error;
  auto doc = Assets::readJsonFile(TP_ASSETS_DIR "/data/items.json", &error);
  ASSERT_TRUE(doc) << error;
  registerCoreTypes(TypeRegistry::global());
  EXPECT_EQ(Assets::checkData("items", *doc), "");  // what `tidepool scene check` runs on the file
  EXPECT_NE(Assets::checkData("items", Json::object()), "");
  ItemTypeData table = ItemTypeData::FromJson(*doc, "items.json");
  ASSERT_EQ(table.RawData.size(), 60u);
  std::set<std::string> looks;
  for (const ItemData& r : table.RawData) {
    ASSERT_FALSE(r.Icon.base.empty()) << itemTypeName(r.Type);
    // A named silhouette, or the fish drawn in its own two colours.
    if (r.Icon.base == "fish") {
      ASSERT_TRUE(r.Icon.body && r.Icon.pattern) << itemTypeName(r.Type);
    }
    auto hex = [](const std::optional<Color>& c) {
      return c ? std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b)
               : std::string("-");
    };
    looks.insert(r.Icon.base + "/" + hex(r.Icon.body) + "/" + hex(r.Icon.pattern));
    const std::string expected = (isCurrency(r.Type) ? "Item_" : "Fish_") + std::string(itemTypeName(r.Type));
    EXPECT_EQ(r.ItemTemplate, expected);
  }
  EXPECT_EQ(looks.size(), 60u);
  DVR::ResetForNewRun();
  for (int n = 0; n < kItemTypeCount; ++n) {
    const auto t = static_cast<ItemType>(n);
    const bool neverSold = !isCurrency(t) && ItemTypeData::ReadDVR(t) == 0;
    EXPECT_EQ(table.IsLegendary(t), neverSold) << itemTypeName(t);
  }
  DVR::ResetForNewRun();
}

TEST(ItemTable, CheckNamesThePlaceOfTheFault) {
  auto full = [] {
    Json items = Json::array();
    for (int n = 0; n < kItemTypeCount; ++n)
      items.push_back({{"type", std::string(itemTypeName(static_cast<ItemType>(n)))},
                       {"template", "T"},
                       {"icon", "fish"}});
    return Json{{"items", items}, {"legendary", Json::array()}};
  };
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* message;
  };
  const Case cases[] = {
      {"sound", [](Json&) {}, ""},
      {"not an object", [](Json& d) { d = Json::array(); }, "/: expected an object"},
      {"unknown type", [](Json& d) { d["items"][3]["type"] = "Kraken"; },
       "/items/3/type: unknown item type \"Kraken\""},
      {"duplicate", [](Json& d) { d["items"][5]["type"] = "Cash"; }, "/items/5: a second row for Cash"},
      {"missing row", [](Json& d) { d["items"].erase(7); }, "/items: no row for Crocodile (7)"},
      {"bad colour",
       [](Json& d) {
         d["items"][2]["icon"] = {{"base", "fish"}, {"body", "red"}};
       },
       "/items/2/icon/body: expected a colour"},
      {"no icon", [](Json& d) { d["items"][0].erase("icon"); }, "/items/0/icon: every row needs an icon"},
      {"no template", [](Json& d) { d["items"][1]["template"] = ""; },
       "/items/1/template: expected the name"},
      {"bad legendary",
       [](Json& d) {
         d["legendary"] = {"Koi", 99};
       },
       "/legendary/1: unknown item type 99"},
  };
  for (const Case& c : cases) {
    Json doc = full();
    c.edit(doc);
    const std::string msg = checkItemTable(doc);
    if (std::string(c.message).empty())
      EXPECT_EQ(msg, "") << c.what;
    else
      EXPECT_EQ(msg.rfind(c.message, 0), 0u) << c.what << ": " << msg;
  }
}

TEST_F(CoreTest, PricesComeFromTheBalanceTableWhenTheTableIsBuilt) {
  remote->Set("I_KOI_PRICE", 700);
  remote->Set("I_PROWNTWO_PRICE", 1);  // read, never used
  ItemTypeData* items = ItemTypeData::Shared();
  ASSERT_TRUE(items);
  struct Case {
    ItemType type;
    int price;
  };
  const Case cases[] = {{ItemType::Koi, 700},      {ItemType::Koi_2, 1050}, {ItemType::Prawn_2, 570},
                        {ItemType::ClownFish, 80}, {ItemType::Octopus, 0},  // authored 999, but never sold
                        {ItemType::Cash, 0},       {ItemType::Cod, 0}};
  for (const Case& c : cases) EXPECT_EQ(items->GetPrice(c.type), c.price) << itemTypeName(c.type);
  EXPECT_EQ(items->RawData[3].Price, 999);  // the authored row itself is left as it was
}

TEST_F(CoreTest, FirstQueryOfAnyKindBuildsTheWholeTable) {
  remote->Set("I_KOI_PRICE", 700);
  ItemTypeData* items = ItemTypeData::Shared();
  ASSERT_FALSE(items->IsBuilt());
  EXPECT_FALSE(items->IsLegendary(ItemType::Koi));  // the first query is not about prices...
  EXPECT_TRUE(items->IsBuilt());
  remote->Set("I_KOI_PRICE", 1);
  DVR::ResetForNewRun();  // ...yet the prices were fixed by it, even against a rebuilt balance table
  EXPECT_EQ(items->GetPrice(ItemType::Koi), 700);
  EXPECT_EQ(ItemTypeData::Shared(), items);  // one table per data asset for the whole run
}

TEST_F(CoreTest, LegendariesKeepAuthoredOrderAndDuplicates) {
  ItemTypeData* items = ItemTypeData::Shared();
  EXPECT_EQ(items->Legendaries(),
            (std::vector<ItemType>{ItemType::Octopus, ItemType::Cod, ItemType::Octopus}));
  EXPECT_TRUE(items->IsLegendary(ItemType::Cod));
  EXPECT_FALSE(items->IsLegendary(ItemType::Orca));  // not listed (and no row at all)
}

TEST_F(CoreTest, LevelIsTheFishLevelOfTheRowTemplate) {
  ItemTypeData* items = ItemTypeData::Shared();
  EXPECT_EQ(items->GetLevel(ItemType::Koi), 7);
  EXPECT_EQ(items->GetLevel(ItemType::Koi_2), 12);     // an override on a derived template
  EXPECT_EQ(items->GetLevel(ItemType::Cod), 7);        // inherited from the base template
  EXPECT_EQ(items->GetLevel(ItemType::ClownFish), 0);  // its template file does not exist
  EXPECT_EQ(items->GetTemplate(ItemType::ClownFish), nullptr);
  ASSERT_TRUE(items->GetTemplate(ItemType::Koi));
  EXPECT_EQ(items->GetTemplate(ItemType::Koi)->name, "Fish_Koi");
  EXPECT_EQ(items->GetIcon(ItemType::Koi).base, "fish");
  EXPECT_EQ(items->GetIcon(ItemType::Koi).pattern, Color::parseHex("#E8421C"));
}

TEST_F(CoreTest, TypeWithoutRowAnswersEmptyAndCarriesOn) {
  ItemTypeData* items = ItemTypeData::Shared();
  EXPECT_EQ(items->GetPrice(ItemType::Orca), 0);
  EXPECT_EQ(items->GetTemplate(ItemType::Orca), nullptr);
  EXPECT_EQ(items->GetIcon(ItemType::Orca).base, "");
  EXPECT_EQ(items->GetLevel(ItemType::Orca), 0);
}

}  // namespace
}  // namespace tp
