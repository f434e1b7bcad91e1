// The earning rate behind the waits beside prices, and the wait itself: no income, steady income,
// cash already enough.
#include "economy/earning_rate.h"

#include <gtest/gtest.h>

namespace tp {
namespace {

TEST(EarningRate, NoRateUntilSomethingIsEarned) {
  EarningWindow w;
  EXPECT_FALSE(w.perSecond(0));
  EXPECT_FALSE(w.perSecond(500));
  w.record(500, 0);  // nothing earned is no earning
  w.record(500, -40);
  EXPECT_FALSE(w.perSecond(501));
}

TEST(EarningRate, SteadyIncomeOverTheLastThreeMinutes) {
  EarningWindow w;
  // 10 cash a second for ten minutes of play
  for (int t = 0; t < 600; ++t) w.record(t + 0.5, 10);
  ASSERT_TRUE(w.perSecond(600));
  EXPECT_NEAR(*w.perSecond(600), 10, 0.6);
  // the first note alone is spread over at least a minute
  EarningWindow first;
  first.record(100, 120);
  EXPECT_NEAR(*first.perSecond(101), 2, 1e-9);
  EXPECT_NEAR(*first.perSecond(160), 2, 1e-9);
  EXPECT_NEAR(*first.perSecond(220), 1, 1e-9);  // 2 minutes after it
  // three minutes of nothing: the rate is gone
  EXPECT_FALSE(first.perSecond(100 + 3 * 60 + 11));
  // a big stack fades out of the window
  EarningWindow lumpy;
  for (int t = 0; t < 300; ++t) lumpy.record(t, t == 10 ? 100000 : 5);
  EXPECT_NEAR(*lumpy.perSecond(300), 5, 0.5);
}

TEST(EarningRate, TimeToAffordTable) {
  struct Case {
    const char* name;
    Money price, cash;
    std::optional<double> rate;
    std::optional<double> seconds;
    const char* text;
  };
  const Case cases[] = {
      {"no income yet", 500, 100, std::nullopt, std::nullopt, ""},
      {"a rate of zero", 500, 100, 0.0, std::nullopt, ""},
      {"steady income", 500, 100, 5.0, 80.0, "in 1 m 20 s"},
      {"under a second", 500, 499, 5.0, 0.2, "in 1 s"},
      {"hours away", 1'000'000, 0, 50.0, 20000.0, "in 5 h 33 m"},
      {"cash already enough", 500, 500, std::nullopt, 0.0, "now"},
      {"more than enough", 500, 9000, 3.0, 0.0, "now"},
  };
  for (const Case& c : cases) {
    const auto s = secondsToAfford(c.price, c.cash, c.rate);
    EXPECT_EQ(s.has_value(), c.seconds.has_value()) << c.name;
    if (s && c.seconds) {
      EXPECT_NEAR(*s, *c.seconds, 1e-9) << c.name;
    }
    EXPECT_EQ(paceText(c.price, c.cash, c.rate), c.text) << c.name;
  }
}

}  // namespace
}  // namespace tp
