// The balance table: defaults, remote values read once, and the price lookups by level and segment.

#include <limits>
#include <set>
#include <string>

#include "core/dvr.h"
#include "core/item_type_data.h"
#include "core_fixture.h"
#include "platform/scene/assets.h"

namespace tp {
namespace {

using test::CoreTest;

TEST_F(CoreTest, DvrEveryRemoteKeyReplacesTheDefaultOfItsOwnField) {
  // A distinct remote value per key: a name wired to another field's member, or two names sharing
  // one member, shows up as a field holding somebody else's value.
  ASSERT_EQ(DVR::Fields().size(), 63u);
  std::set<std::string_view> names;
  int64_t value = 1'000'001;
  for (const DVRField& f : DVR::Fields()) {
    names.insert(f.name);
    remote->Set("I_" + std::string(f.name), value++);
  }
  EXPECT_EQ(names.size(), 63u);
  value = 1'000'001;
  for (const DVRField& f : DVR::Fields()) EXPECT_EQ(DVR::Values().*f.member, value++) << f.name;
}

TEST_F(CoreTest, DvrWithNoRemoteValuesKeepsTheBuiltInValues) {
  remote->Set("I_CARP_PRICE", 1);  // one tuned value leaves the others at their defaults
  EXPECT_EQ(DVR::Values().CARP_PRICE, 1);
  EXPECT_EQ(DVR::Values().IS_TIMER, 90);
  EXPECT_EQ(DVR::Values().AQUARIUM_PRICE_TWENTY_EIGHT, 120000);
  EXPECT_EQ(DVR::Values().PROWNTWO_PRICE, 570);
}

TEST_F(CoreTest, DvrReadsRemoteKeysOnceOnFirstRead) {
  remote->Set("I_KOI_PRICE", 700);
  remote->Set("I_IS_TIMER", 45);
  remote->Set("KOI_PRICE", 1);  // without the "I_" prefix: not a key the table asks for
  EXPECT_FALSE(DVR::IsBuilt());
  EXPECT_EQ(DVR::Values().KOI_PRICE, 700);
  EXPECT_EQ(DVR::Values().IS_TIMER, 45);
  EXPECT_EQ(DVR::Values().CARP_PRICE, 380);

  remote->Set("I_KOI_PRICE", 5);  // a later remote change waits for the next run
  EXPECT_EQ(DVR::Values().KOI_PRICE, 700);
  DVR::ResetForNewRun();
  EXPECT_EQ(DVR::Values().KOI_PRICE, 5);
}

TEST_F(CoreTest, DvrAquariumPriceByFishLevel) {
  remote->Set("I_AQUARIUM_PRICE_FIVE", 123);
  struct Case {
    int level;
    int price;
  };
  const Case cases[] = {{0, 1000}, {-3, 1000}, {29, 1000}, {1, 100},    {2, 300},    {5, 123},
                        {8, 2900}, {13, 100},  {21, 100},  {27, 70000}, {28, 120000}};
  for (const Case& c : cases) EXPECT_EQ(DVR::AquariumPrice(c.level), c.price) << "level " << c.level;
}

TEST_F(CoreTest, DvrAquariumPriceReadsTheTunedPriceOfItsLevelAndAThousandOutsideOneToTwentyEight) {
  const char* const words[] = {"ONE",        "TWO",          "THREE",        "FOUR",        "FIVE",
                               "SIX",        "SEVEN",        "EIGHT",        "NINE",        "TEN",
                               "ELEVEN",     "TWELVE",       "THIRTEEN",     "FOURTEEN",    "FIFTEEN",
                               "SIXTEEN",    "SEVENTEEN",    "EIGHTEEN",     "NINETEEN",    "TWENTY",
                               "TWENTY_ONE", "TWENTY_TWO",   "TWENTY_THREE", "TWENTY_FOUR", "TWENTY_FIVE",
                               "TWENTY_SIX", "TWENTY_SEVEN", "TWENTY_EIGHT"};
  for (int level = 1; level <= 28; ++level)
    remote->Set(std::string("I_AQUARIUM_PRICE_") + words[level - 1], 10 * level + 1);
  for (int level = 1; level <= 28; ++level)
    EXPECT_EQ(DVR::AquariumPrice(level), 10 * level + 1) << "level " << level;
  for (int level : {0, -1, 29, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    EXPECT_EQ(DVR::AquariumPrice(level), 1000) << "level " << level;
}

TEST_F(CoreTest, DvrSegmentPriceByWorldAndPosition) {
  remote->Set("I_EXPANSION_WORLDTHREE_TWO", 7777);
  struct Case {
    int world, index, price;
  };
  const Case cases[] = {{2, 0, 5000},  {2, 1, 2000},  // world 2 has one tuned segment only
                        {3, 0, 5000},  {3, 1, 7777}, {3, 2, 2000}, {4, 0, 10000},
                        {4, 1, 20000}, {1, 0, 2000}, {5, 0, 2000}, {4, -1, 2000}};
  for (const Case& c : cases)
    EXPECT_EQ(DVR::SegmentPrice(c.world, c.index), c.price) << "world " << c.world << " segment " << c.index;
}

TEST_F(CoreTest, DvrHugeRemoteValueClampsInsteadOfWrapping) {
  remote->Set("I_KOI_PRICE", int64_t{1} << 40);
  EXPECT_EQ(dvrAsInt(DVR::Values().KOI_PRICE), std::numeric_limits<int>::max());
}

// What a fish sells for is 0..ItemTypeData::MaxPrice whatever the remote says, so a buyer's bill
// (a sum of such prices) stays far from any limit.
TEST_F(CoreTest, ItemPricesFromRemoteValuesStayInTheirRange) {
  remote->Set("I_KOI_PRICE", std::numeric_limits<int64_t>::max());
  remote->Set("I_CARP_PRICE", -5);
  remote->Set("I_SALAMON_PRICE", 640);
  std::string error;
  const auto doc = Assets::readJsonFile(TP_ASSETS_DIR "/data/items.json", &error);
  ASSERT_TRUE(doc) << error;
  ItemTypeData table = ItemTypeData::FromJson(*doc, "items.json");
  EXPECT_EQ(table.GetPrice(ItemType::Koi), ItemTypeData::MaxPrice);
  EXPECT_EQ(table.GetPrice(ItemType::Carp), 0);
  EXPECT_EQ(table.GetPrice(ItemType::Salmon), 640);
}

}  // namespace
}  // namespace tp
