// The currency manager: the world's first-visit top-up, spending, saving, change callbacks, the
// analytics batches and money collected through a flying icon.

#include <optional>

#include "economy_fixture.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "ui/collectible_ui.h"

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
