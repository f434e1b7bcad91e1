/*
 * Checks the text made from amounts and from waiting times. Two tests run tables of inputs and
 * expected strings; the amounts table passes the digits choice explicitly, so it does not depend
 * on the stored setting. The third follows that setting through a store in memory and puts the
 * class-wide state back at the end.
 */
#include "ui/number_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs/memory_prefs_store.h"

namespace tp {
namespace {

// Below 10,000 the short form keeps every digit; from there it keeps three and cuts the rest, so
// 12,345 gives 12.3K. The smallest 64-bit value is listed because its negation does not fit the
// type.
TEST(NumberFormat, ShortFormTable) {
  struct Case {
    int64_t n;
    const char* shortForm;
    const char* full;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1,000", "1,000"},
      {1234, "1,234", "1,234"},
      {9999, "9,999", "9,999"},
      {10'000, "10.0K", "10,000"},
      {12'345, "12.3K", "12,345"},
      {99'999, "99.9K", "99,999"},  // cut, never rounded up to 100K
      {123'456, "123K", "123,456"},
      {999'999, "999K", "999,999"},
      {1'000'000, "1.00M", "1,000,000"},
      {4'567'890, "4.56M", "4,567,890"},
      {45'678'900, "45.6M", "45,678,900"},
      {7'890'000'000, "7.89B", "7,890,000,000"},
      {1'234'000'000'000, "1.23T", "1,234,000,000,000"},
      {-1234, "-1,234", "-1,234"},
      {-4'567'890, "-4.56M", "-4,567,890"},
      {std::numeric_limits<int64_t>::max(), "9.22Qi", "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "-9.22Qi", "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatAmount(c.n, false), c.shortForm) << c.n;
    EXPECT_EQ(formatAmount(c.n, true), c.full) << c.n;
  }
}

TEST(NumberFormat, FullDigitsSettingIsStoredAndFollowed) {
  MemoryPrefStore store;
  Prefs::use(&store);
  NumberFormat::load();
  EXPECT_FALSE(NumberFormat::fullDigits());  // default: short
  EXPECT_EQ(formatAmount(4'567'890), "4.56M");
  NumberFormat::setFullDigits(true);
  EXPECT_EQ(formatAmount(4'567'890), "4,567,890");
  EXPECT_EQ(store.getInt(NumberFormat::FullDigitsKey, -1), 1);
  NumberFormat::setFullDigits(false);
  // Written past the setter, so the value in use stays false until load reads the store.
  store.setInt(NumberFormat::FullDigitsKey, 1);  // as a restart finds it
  NumberFormat::load();
  EXPECT_TRUE(NumberFormat::fullDigits());
  NumberFormat::setFullDigits(false);
  // The store is local to this test, so Prefs must let go of it before it is destroyed.
  Prefs::use(nullptr);
}

// Part seconds round up and the least wait shown is 1 s; a zero second unit is left out. Negative
// and NaN inputs give no text, and a huge one is capped: the last row equals 9e15 seconds.
TEST(NumberFormat, WaitTable) {
  struct Case {
    double s;
    const char* text;
  };
  const Case cases[] = {
      {0, "1 s"},
      {0.2, "1 s"},
      {44.1, "45 s"},
      {59, "59 s"},
      {60, "1 m"},
      {80, "1 m 20 s"},
      {3599, "59 m 59 s"},
      {3600, "1 h"},
      {7500, "2 h 5 m"},
      {86400, "1 d"},
      {3 * 86400 + 4 * 3600, "3 d 4 h"},
      {-1, ""},
      {std::nan(""), ""},
      {1e300, "104166666666 d 16 h"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatWait(c.s), c.text) << c.s;
}

}  // namespace
}  // namespace tp
