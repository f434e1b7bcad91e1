// The currency manager: the world's first-visit top-up, spending, saving, change callbacks, the
// analytics batches and money collected through a flying icon.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/money.h"
#include "economy_fixture.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "ui/collectible_ui.h"
#include "ui/number_format.h"

namespace tp::test {
namespace {

std::string tabText(CurrencyManager& m, ItemType t) {
  Resource_Tab* tab = m.find(t)->Tab();
  return tab && tab->Amount_txt ? tab->Amount_txt->text : "<no tab>";
}

TEST_F(EconomyTest, EachWorldTopsUpItsFirstVisitOnce) {
  struct Visit {
    int level;
    std::optional<int> savedCash;  // nullopt: a fresh install
    int cash;                      // after entering
    bool flagLeft;                 // the world's CashCheck afterwards
  };
  const Visit cases[] = {
      {1, std::nullopt, 100, false},  // fresh install: topped up and written at once
      {2, 30, 100, false},            // a new world tops up what was left
      {2, 250, 250, false},           // rich enough: nothing added, the visit still counts
      {7, 30, 30, true},              // the overworld never tops up nor clears its flag
  };
  for (const Visit& v : cases) {
    tw.prefs().deleteAll();
    if (v.savedCash) Prefs::setInt("Currency_Cash", *v.savedCash);
    CurrencyManager& m = enter(v.level);
    const std::string flag = "World_" + std::to_string(v.level) + "CashCheck";
    EXPECT_EQ(m.GetAmount(ItemType::Cash), v.cash) << "world " << v.level;
    // A fresh install's first credit makes the tab and writes at once; a saved amount waits for the
    // save broadcast.
    EXPECT_EQ(Prefs::getInt("Currency_Cash", -1), v.savedCash.value_or(v.cash)) << "world " << v.level;
    EXPECT_EQ(Prefs::getInt(flag, 1) != 0, v.flagLeft) << "world " << v.level;
    EXPECT_EQ(tabText(m, ItemType::Cash), std::to_string(v.cash));
  }

  // Coming back to a visited world with less than the top-up keeps what the player has.
  tw.prefs().deleteAll();
  enter(1);
  ASSERT_TRUE(CurrencyManager::Instance()->Spend(ItemType::Cash, 70, "Upgrade"));
  CurrencyManager::Instance()->SaveData();
  EXPECT_EQ(enter(1).GetAmount(ItemType::Cash), 30);
}

TEST_F(EconomyTest, SpendingIsRefusedWhenShortAndReportsOnlyNamedSpendings) {
  struct Case {
    int spend;
    const char* name;
    bool ok;
    int left;
    int updates;  // change callbacks fired
  };
  const Case cases[] = {
      {40, "Upgrade", true, 60, 1},
      {101, "Upgrade", false, 100, 0},  // refused: nothing changes, nobody is told
      {0, "", true, 100, 1},            // refreshes the shop's buttons
      {100, "", true, 0, 1},            // gem-style spending, not reported
  };
  for (const Case& c : cases) {
    tw.prefs().deleteAll();
    analytics->Clear();
    CurrencyManager& m = enter(1);  // 100 after the top-up
    int updates = 0;
    m.AddForUpdate(ItemType::Cash, this, [&] { ++updates; });
    EXPECT_EQ(m.Spend(ItemType::Cash, c.spend, c.name), c.ok) << c.spend;
    EXPECT_EQ(m.GetAmount(ItemType::Cash), c.left) << c.spend;
    EXPECT_EQ(m.Has(ItemType::Cash, c.left), true);
    EXPECT_EQ(m.Has(ItemType::Cash, c.left + 1), false);
    EXPECT_EQ(updates, c.updates) << c.spend;
    EXPECT_EQ(tabText(m, ItemType::Cash), std::to_string(c.left));
    m.RemoveFromUpdate(ItemType::Cash, this);
    m.Add(ItemType::Cash, 1);
    EXPECT_EQ(updates, c.updates) << "a removed callback is not called again";
    tw.step(200);  // past MaxInterval
    const bool reported = c.ok && c.name[0] != '\0';
    EXPECT_EQ(designEvents().size(), reported ? 1u : 0u) << c.spend;
  }
}

TEST_F(EconomyTest, SpendingsUnderOneNameMergeUntilAnotherNameOrQuiet) {
  struct Case {
    std::vector<std::pair<int, const char*>> spends;  // within MaxInterval of each other
    std::vector<std::pair<std::string, float>> events;
  };
  const Case cases[] = {
      {{{50, "Upgrade"}, {70, "Upgrade"}}, {{"Money_Spent:3:Upgrade", 120}}},
      {{{50, "Upgrade"}, {10, "Aquarium"}, {70, "Upgrade"}},
       {{"Money_Spent:3:Upgrade", 50}, {"Money_Spent:3:Aquarium", 10}, {"Money_Spent:3:Upgrade", 70}}},
  };
  for (const Case& c : cases) {
    tw.prefs().deleteAll();
    Prefs::setInt("Currency_Cash", 1000);
    CurrencyManager& m = enter(1);
    attachPlayer(3);
    analytics->Clear();
    for (auto [amount, name] : c.spends) {
      ASSERT_TRUE(m.Spend(ItemType::Cash, amount, name));
      tw.step(30);  // 0.5 s: well inside MaxInterval
    }
    tw.step(60);  // 1 s: still gathering
    const size_t early = designEvents().size();
    EXPECT_EQ(early, c.events.size() - 1) << "the last batch waits for MaxInterval";
    player->Level = 4;  // the level is read when the batch goes out
    tw.step(120);
    auto got = designEvents();
    auto want = c.events;
    want.back().first.replace(want.back().first.find(":3:"), 3, ":4:");
    EXPECT_EQ(got, want);
  }
}

TEST_F(EconomyTest, CollectedMoneyArrivesWithItsIcon) {
  CurrencyManager& m = enter(1);
  analytics->Clear();
  m.CollectCurrency(ItemType::Cash, Vec3(0, 0, 0), 25, "Cashier");
  m.CollectCurrency(ItemType::Cash, Vec3(1, 0, 0), 5, "Cashier");
  EXPECT_EQ(m.GetAmount(ItemType::Cash), 100) << "credited only when the icon lands";
  const Vec3 tabPoint = m.find(ItemType::Cash)->Tab()->CollectPoint();
  std::vector<Collectible_UI*> icons = tw->findComponents<Collectible_UI>();
  std::erase_if(icons, [](Collectible_UI* c) { return !c->object().activeInHierarchy(); });
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->EndPos, tabPoint);
  EXPECT_EQ(icons[0]->Icon->icon, "cash");

  tw.step(60);  // the icons' 0.6 s flight
  EXPECT_EQ(m.GetAmount(ItemType::Cash), 130);
  ASSERT_EQ(Device::vibrations().size(), 2u);
  EXPECT_EQ(Device::vibrations()[0].milliseconds, 7);
  EXPECT_FALSE(icons[0]->object().activeSelf()) << "back in its pool";

  tw.step(130);
  EXPECT_EQ(designEvents(), (std::vector<std::pair<std::string, float>>{{"Cash_Picked:0:Cashier", 30}}));
}

TEST_F(EconomyTest, AmountsSurviveTheSaveBroadcastAndNeverOwnedOnesLeaveNoTrace) {
  CurrencyManager& m = enter(1);
  m.Add(ItemType::Cash, 40);
  ASSERT_TRUE(m.Spend(ItemType::Cash, 15, "Upgrade"));
  EXPECT_EQ(m.find(ItemType::Gem)->Tab(), nullptr) << "no gems ever: no tab";
  LevelLoad::CallSave(false);
  EXPECT_EQ(Prefs::getInt("Currency_Cash", -1), 125);
  EXPECT_FALSE(Prefs::hasKey("Currency_Gem"));

  CurrencyManager& again = enter(1);
  EXPECT_EQ(again.GetAmount(ItemType::Cash), 125);
  EXPECT_EQ(again.GetAmount(ItemType::Gem), 0);
  EXPECT_EQ(again.find(ItemType::Gem)->Tab(), nullptr);
  again.Add(ItemType::Gem, 3);
  ASSERT_NE(again.find(ItemType::Gem)->Tab(), nullptr) << "the first credit shows the tab";
  EXPECT_EQ(Prefs::getInt("Currency_Gem", -1), 3) << "and saves at once";
  EXPECT_EQ(again.find(ItemType::Gem)->Tab()->object().siblingIndex(), 1);
}

TEST_F(EconomyTest, TheMoneyMultiplierEndsWithTheScene) {
  enter(1);
  CurrencyManager::SetMoneyMultiplier(2);
  LevelLoad::OnSceneChange();
  EXPECT_EQ(CurrencyManager::MoneyMultiplier(), 1.0f);
}

}  // namespace
}  // namespace tp::test

namespace tp::test {
namespace {

// Money is 64-bit and never wraps: a credit to a full purse leaves it full, a 32-bit save loads
// as it was, a saved amount beyond 32 bits is kept, a damaged negative one reads as 0.
TEST_F(EconomyTest, MoneyIsSixtyFourBitAndSaturatesInsteadOfWrapping) {
  struct Case {
    const char* name;
    std::optional<int64_t> saved;  // Currency_Cash before entering (as a 64-bit int row)
    std::vector<int64_t> credits;  // then credited in turn
    int64_t cash;                  // the amount afterwards, in memory and as saved
  };
  const Case cases[] = {
      {"a 32-bit save loads unchanged", 2'147'483'000, {}, 2'147'483'000},
      {"past 2^31 - 1 instead of wrapping to a debt",
       std::numeric_limits<int32_t>::max(),
       {720},
       int64_t{std::numeric_limits<int32_t>::max()} + 720},
      {"a save beyond 32 bits", 5'000'000'000, {1}, 5'000'000'001},
      {"a full purse stays full", MaxMoney - 5, {10, MaxMoney}, MaxMoney},
      {"a negative credit is refused", 500, {-300}, 500},
      {"a damaged negative amount reads as 0", -40, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tw.prefs().deleteAll();
    Prefs::setInt("World_1CashCheck", 0);
    if (c.saved) Prefs::setLong("Currency_Cash", *c.saved);
    CurrencyManager& m = enter(1);
    for (int64_t credit : c.credits) m.Add(ItemType::Cash, credit);
    EXPECT_EQ(m.GetAmount(ItemType::Cash), c.cash);
    m.SaveData();
    EXPECT_EQ(Prefs::getLong("Currency_Cash", -1), c.cash);
    EXPECT_EQ(tabText(m, ItemType::Cash), formatAmount(c.cash, false));
    EXPECT_FALSE(m.Spend(ItemType::Cash, -1, "")) << "a negative spending would be a credit";
  }
}

TEST(Money, ArithmeticHoldsAtTheEndsOfTheRange) {
  EXPECT_EQ(addMoney(MaxMoney, 1), MaxMoney);
  EXPECT_EQ(addMoney(MinMoney, -1), MinMoney);
  EXPECT_EQ(addMoney(2, 3), 5);
  EXPECT_EQ(subMoney(MinMoney, 1), MinMoney);
  EXPECT_EQ(subMoney(0, MinMoney), MaxMoney);
  EXPECT_EQ(mulMoney(MaxMoney / 2, 3), MaxMoney);
  EXPECT_EQ(mulMoney(MaxMoney / 2, -3), MinMoney);
  EXPECT_EQ(mulMoney(-7, 6), -42);
  EXPECT_EQ(scaleMoney(100, 2.5), 250);
  EXPECT_EQ(scaleMoney(MaxMoney, 2.0), MaxMoney);
  EXPECT_EQ(scaleMoney(7, std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(moneyAsInt(MaxMoney), std::numeric_limits<int>::max());
  EXPECT_EQ(moneyAsInt(-5), -5);
}

}  // namespace
}  // namespace tp::test
