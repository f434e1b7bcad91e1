// The balance run's pacing figures without the game: the purchase gaps as a table of purchase
// times, what the run says when nothing was bought, and the per-world tally of one look a second.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim_gaps.h"
#include "app/sim_pace.h"

namespace tp {
namespace {

// Feeds hand-made purchase times, shop views and cash figures to PurchaseGaps, nothingToBuy and
// PaceWatch, and compares the results with figures worked out by hand. PurchaseGaps is told of
// purchases as they come, while the gap still open at the end is measured from the time passed to
// each query. SimPace carries such a record beside its money totals, and PaceWatch fills one for
// the whole run and one for the world visited from the same looks. The area() helper builds the
// shop views for both the wording tests and the watch.
struct GapCase {
  const char* name;
  double start;
  std::vector<double> purchases;
  double now;
  // Of two equally long gaps the earlier is expected: purchases at 59.5 and 119 close two gaps of
  // 59.5 s, and the one from 0 is reported.
  double longestFrom, longestTo;  // the longest gap up to `now`
  int count;                      // purchases counted
  // Exactly a minute is enough: start 500 and a purchase at 560 give a gap of 60, kept beside the
  // open 140 up to 700.
  size_t kept;                    // gaps of a minute or more, the open one included
};

TEST(PurchaseGaps, LongestGapCountAndKeptGapsFromPurchaseTimes) {
  const GapCase cases[] = {
      {"no purchase at all: the whole run is one open gap", 0, {}, 600, 0, 600, 0, 1},
      {"a purchase right at the start", 0, {0}, 30, 0, 30, 1, 0},
      {"the longest closed gap wins over a short open one", 0, {10, 200, 230}, 260, 10, 200, 3, 1},
      {"the open gap at the end is the longest (nothing left to buy)",
       0,
       {4, 70, 179, 317},
       3600,
       317,
       3600,
       4,
       4},
      {"a note's landing and the spending reported 2 s later are one purchase",
       0,
       {4, 6, 70, 72},
       100,
       6,
       70,
       2,
       1},
      {"purchases 5 s apart are two", 0, {100, 105}, 110, 0, 100, 2, 1},
      {"a resumed run counts from the last purchase it knew", 500, {560}, 700, 560, 700, 1, 2},
      {"a time before the last purchase counts as that time: the same one", 0, {300, 200}, 300, 0, 300, 1, 1},
      {"gaps of just under a minute are not kept", 0, {59.5, 119}, 150, 0, 59.5, 2, 0},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The start opens the first gap but is not itself a purchase: with start 0, a purchase at 0
    // still counts as one.
    PurchaseGaps g(c.start);
    // A purchase merged into the one before still moves the last purchase time: 4, 6, 70, 72 count
    // as two, and the longest gap runs from 6 to 70, not from 4.
    for (double t : c.purchases) g.purchase(t);
    const PurchaseGaps::Gap longest = g.longest(c.now);
    EXPECT_DOUBLE_EQ(longest.from, c.longestFrom);
    EXPECT_DOUBLE_EQ(longest.to, c.longestTo);
    EXPECT_EQ(g.purchases(), c.count);
    EXPECT_EQ(g.kept(c.now).size(), c.kept);
  }
}

TEST(PurchaseGaps, SinceTheLastPurchaseAndRestoredFromAReport) {
  PurchaseGaps g;
  g.purchase(100);
  g.purchase(400);
  EXPECT_DOUBLE_EQ(g.since(1000), 600);
  EXPECT_DOUBLE_EQ(g.since(50), 0) << "never negative";
  // The open gap is not handed over; it follows from the last purchase and the time asked about,
  // so the gaps of 100, 300 and 600 s are three again.
  const PurchaseGaps back(g.lastPurchase(), g.purchases(), g.longestClosed(), g.closedKept());
  EXPECT_DOUBLE_EQ(back.longest(1000).length(), g.longest(1000).length());
  EXPECT_EQ(back.kept(1000).size(), 3u);
  SimPace p;
  p.time = 1000;
  p.gaps = g;
  // The record is written with a gap still open at 1000. That gap must not come back as a closed
  // one too, or kept(1000) would give four instead of three.
  const SimPace q = SimPace::fromJson(p.toJson(1000));
  EXPECT_EQ(q.gaps.purchases(), 2);
  EXPECT_DOUBLE_EQ(q.gaps.longest(1000).from, 400);
  EXPECT_EQ(q.gaps.kept(1000).size(), 3u);
}

// The price stays at 1000 while the amount left varies, so a text quoting 950 or 300 shows that
// what is left to pay counts, not the full price.
autopilot_world::AreaView area(const char* name, int left, bool open, const char* shownBy = "") {
  return {.key = name, .name = name, .price = 1000, .left = left, .open = open, .shownBy = shownBy};
}

TEST(NothingToBuy, NamesTheCheapestThingAndWhyItWasNotBought) {
  struct Case {
    const char* name;
    std::vector<autopilot_world::AreaView> areas;
    int64_t cash;
    const char* says;
  };
  const Case cases[] = {
      {"too dear: the cheapest on show against the cash held",
       {area("Area_Lobster", 1000, true), area("Area_Turtle", 950, true)},
       400,
       "the cheapest on show, Area_Turtle, wants 950 more and the player holds 400"},
      {"affordable yet not bought",
       {area("Area_Lobster", 1000, true)},
       5000,
       "Area_Lobster wants 1000 and the player holds 5000, yet the autopilot did not buy it"},
      {"hidden until an earlier one is paid",
       {area("Area_A", 0, false), area("Area_B", 300, false, "Area_C")},
       0,
       "the cheapest left, Area_B (300), is hidden until Area_C is paid"},
      {"hidden with nothing to show it",
       {area("Area_B", 300, false)},
       0,
       "the cheapest left, Area_B (300), is hidden and nothing in Sunny Bay shows it"},
      {"everything paid",
       {area("Area_A", 0, false), area("Area_B", 0, false)},
       9000,
       "nothing is left to buy in Sunny Bay: all 2 of its areas are paid"},
      {"a world without a shop", {}, 50, "Sunny Bay has nothing for sale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Paid areas have 0 left and must be passed over, or Area_A would be named as the cheapest
    // instead of Area_B at 300.
    EXPECT_EQ(nothingToBuy(c.areas, c.cash, "Sunny Bay"), c.says);
  }
}

TEST(NothingToBuy, KnowsTheUpgradeShop) {
  struct Case {
    const char* name;
    std::vector<autopilot_world::AreaView> areas;
    // A cheapestUpgrade of -1 means that no upgrade is left to buy.
    int64_t cash, cheapestUpgrade;
    const char* says;
  };
  const Case cases[] = {
      {"every area paid, an upgrade too dear",
       {area("Area_A", 0, false)},
       100,
       450,
       "the cheapest upgrade costs 450 and the player holds 100"},
      {"an upgrade cheaper than the area on show",
       {area("Area_T", 950, true)},
       100,
       300,
       "the cheapest upgrade costs 300 and the player holds 100"},
      {"the area on show is cheaper",
       {area("Area_T", 200, true)},
       100,
       300,
       "the cheapest on show, Area_T, wants 200 more and the player holds 100"},
      {"an affordable upgrade not bought",
       {area("Area_A", 0, false)},
       900,
       450,
       "an upgrade costs 450 and the player holds 900, yet the autopilot did not buy it"},
      {"every area paid and every upgrade maxed",
       {area("Area_A", 0, false), area("Area_B", 0, false)},
       9000,
       -1,
       "nothing is left to buy in Sunny Bay: all 2 of its areas are paid and all upgrades maxed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nothingToBuy(c.areas, c.cash, "Sunny Bay", c.cheapestUpgrade, /*hasUpgrades=*/true), c.says);
  }
}

TEST(PaceWatch, CountsEarningsSpendingIdleRichTimeAndCompletionPerWorld) {
  SimPace overall;
  std::vector<SimPace> worlds;
  PaceWatch watch(overall, worlds);
  std::vector<autopilot_world::AreaView> shop = {area("Area_A", 100, true),
                                                 area("Area_B", 300, false, "Area_A")};
  std::vector<autopilot_world::AreaView> none;
  int64_t cash = 100, spent = 0;
  // Cash and spent are captured by reference, so each step sets them before calling look, which
  // then reports the current values.
  auto look = [&](double t, int scene, bool purchase, const std::vector<autopilot_world::AreaView>& areas) {
    watch.look({.t = t,
                .dt = 1,
                .scene = scene,
                .world = scene == 1 ? "Sunny Bay" : "Loading",
                .cash = cash,
                .spent = spent,
                .purchase = purchase,
                .areas = &areas});
  };
  look(1, 0, false, none);  // the loading scene sells nothing: no world for it
  cash = 500;               // the world's saved cash arrives with its scene: not earned
  look(2, 1, false, shop);  // 500 held, 100 on show: idle-rich
  look(3, 1, false, shop);  // still
  cash = 400;
  // The 100 drop in cash and the 100 rise in spending cancel out, so this look earns nothing.
  spent = 100;  // Area_A bought
  shop[0].left = 0;
  shop[0].open = false;
  shop[1].open = true;
  look(4, 1, true, shop);
  // Cash falls by 150 here with no spending to explain it, and the next look reports 300 spent
  // with cash unchanged. Only the two together give the 150 earned.
  cash = 400 + 150 - 300;  // a sale of 150 and Area_B's 300, whose spending is not reported yet
  shop[1].left = 0;
  shop[1].open = false;
  look(5, 1, true, shop);
  spent = 400;  // … and now it is
  look(6, 1, false, shop);

  ASSERT_EQ(worlds.size(), 1u);
  // Taken after the last look, since a world added to the vector could move its elements and leave
  // the reference dangling.
  const SimPace& w = worlds[0];
  EXPECT_EQ(w.scene, 1);
  EXPECT_EQ(w.name, "Sunny Bay");
  EXPECT_DOUBLE_EQ(w.time, 5);
  EXPECT_EQ(w.earned, 150);
  EXPECT_EQ(w.spent, 400);
  EXPECT_EQ(overall.earned, 150);
  EXPECT_EQ(overall.spent, 400);
  EXPECT_DOUBLE_EQ(overall.time, 6);
  // At t = 4 the 400 held would also cover Area_B's 300, but that look carries a purchase and adds
  // no idle second.
  EXPECT_DOUBLE_EQ(w.idleRich, 2);
  EXPECT_DOUBLE_EQ(overall.idleRich, 2);
  EXPECT_DOUBLE_EQ(w.completedAt, 5);
  EXPECT_EQ(overall.gaps.purchases(), 1) << "the two purchases a second apart are one";
  EXPECT_EQ(w.gaps.lastPurchase(), 4) << "on the world's own clock";
  const nlohmann::json j = w.toJson(w.time);
  // 400 spent over 150 earned, rounded to three decimals.
  EXPECT_DOUBLE_EQ(j["spent_ratio"].get<double>(), 2.667);
  // 150 earned in the world's 5 seconds, scaled to 60.
  EXPECT_DOUBLE_EQ(j["earned_per_minute"].get<double>(), 1800);
  // Both areas are paid and no longer open, so there is no price to give and -1 is returned.
  EXPECT_EQ(cheapestOnShow(shop), -1);
}

}  // namespace
}  // namespace tp
