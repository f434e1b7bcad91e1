// Calendar arithmetic behind offline earnings: seconds since 1970, leap days, rounding.
#include <gtest/gtest.h>

#include "platform/time/date_time.h"

namespace tp {
namespace {

// Each pair is checked in both directions, so an error in one conversion can't be hidden by the
// same error in the other. The instant at -1 guards times before 1970: division that cuts toward
// zero would split it into day 0 and second -1, not day -1 and second 86399.
TEST(LocalDateTimeSeconds, MatchesKnownInstants) {
  const std::vector<std::pair<LocalDateTime, int64_t>> cases = {
      {{1970, 1, 1, 0, 0, 0}, 0},
      {{1969, 12, 31, 23, 59, 59}, -1},
      {{2000, 3, 1, 0, 0, 0}, 951868800},
      {{2024, 2, 29, 0, 0, 0}, 1709164800},
      {{2038, 1, 19, 3, 14, 8}, 2147483648},  // one past 32-bit time_t
      {{1900, 3, 1, 0, 0, 0}, -2203891200},   // 1900 is not a leap year
  };
  for (const auto& [when, seconds] : cases) {
    SCOPED_TRACE(when.toText());
    EXPECT_EQ(when.toSeconds(), seconds);
    EXPECT_EQ(LocalDateTime::fromSeconds(seconds), when);
  }
}

TEST(LocalDateTimeSeconds, RoundTripsHourByHourAcrossLeapDays) {
  struct Case {
    int year;
    std::vector<std::pair<int, int>> days;  // (month, day) met in the four days from 27 February
  };
  // 2024 and 1968 are plain leap years. 2000 divides by 400 and keeps its 29 February, while 2100
  // divides by 100 only and loses it, so its four days end on 2 March.
  const std::vector<Case> cases = {
      {2024, {{2, 27}, {2, 28}, {2, 29}, {3, 1}}}, {2000, {{2, 27}, {2, 28}, {2, 29}, {3, 1}}},
      {1968, {{2, 27}, {2, 28}, {2, 29}, {3, 1}}}, {2100, {{2, 27}, {2, 28}, {3, 1}, {3, 2}}},
      {2023, {{2, 27}, {2, 28}, {3, 1}, {3, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const int64_t base = LocalDateTime{c.year, 2, 27, 0, 0, 0}.toSeconds();
    std::vector<std::pair<int, int>> met;
    // An odd step so every hour, minute and second value gets visited along the way.
    for (int64_t s = 0; s < 4 * 86400; s += 3600 + 17) {
      const LocalDateTime t = LocalDateTime::fromSeconds(base + s);
      // ASSERT stops at the first bad instant; a calendar error would otherwise repeat for most of
      // the 96 steps.
      ASSERT_EQ(t.toSeconds(), base + s);
      ASSERT_EQ(LocalDateTime::parse(t.toText()), t) << t.toText();
      // Notes a day only when it differs from the last one noted, so 96 samples shrink to four
      // entries and a skipped or repeated day shows up as a different list.
      if (met.empty() || met.back() != std::pair{t.month, t.day}) met.emplace_back(t.month, t.day);
    }
    EXPECT_EQ(met, c.days);
  }
  // Day after 28 February: the 29th only in leap years.
  EXPECT_EQ((LocalDateTime{2024, 2, 28, 12, 0, 0}).plusSeconds(86400),
            (LocalDateTime{2024, 2, 29, 12, 0, 0}));
  EXPECT_EQ((LocalDateTime{2023, 2, 28, 12, 0, 0}).plusSeconds(86400), (LocalDateTime{2023, 3, 1, 12, 0, 0}));
  EXPECT_EQ((LocalDateTime{2100, 2, 28, 12, 0, 0}).plusSeconds(86400), (LocalDateTime{2100, 3, 1, 12, 0, 0}));
}

// Fractions go down, not toward zero: -0.5 becomes -1 and lands on 23:59:59 of the day before, and
// -1.01 becomes -2 and lands on 23:59:58. Cutting toward zero would leave -0.5 at midnight.
TEST(LocalDateTimeArithmetic, PlusSecondsRoundsDownToWholeSeconds) {
  const LocalDateTime midnight{2025, 1, 1, 0, 0, 0};
  const std::vector<std::pair<double, LocalDateTime>> cases = {
      {0.0, midnight},
      {0.999, midnight},
      {1.0, {2025, 1, 1, 0, 0, 1}},
      {-0.5, {2024, 12, 31, 23, 59, 59}},
      {-1.0, {2024, 12, 31, 23, 59, 59}},
      {-1.01, {2024, 12, 31, 23, 59, 58}},
      {3600.0 * 24 * 365, {2026, 1, 1, 0, 0, 0}},
  };
  for (const auto& [delta, expected] : cases) {
    EXPECT_EQ(midnight.plusSeconds(delta), expected) << delta;
  }
}

TEST(LocalDateTimeArithmetic, OrdersByTime) {
  // Chronological; each step differs in a different field.
  const std::vector<LocalDateTime> ordered = {
      {1999, 12, 31, 23, 59, 59}, {2024, 1, 31, 23, 59, 59}, {2024, 2, 1, 0, 0, 0},
      {2024, 2, 1, 9, 59, 59},    {2024, 2, 1, 10, 0, 0},    {2024, 2, 1, 10, 0, 1},
  };
  for (size_t i = 0; i < ordered.size(); ++i) {
    for (size_t j = 0; j < ordered.size(); ++j) {
      // Compares all 36 pairs, both ways round and each value with itself, so an operator that
      // holds in both directions or calls a time earlier than itself fails too.
      EXPECT_EQ(ordered[i] < ordered[j], i < j) << ordered[i].toText() << " vs " << ordered[j].toText();
      EXPECT_EQ(ordered[i] == ordered[j], i == j);
    }
  }
}

TEST(LocalDateTimeNow, IsAValidCalendarTime) {
  const LocalDateTime now = LocalDateTime::nowLocal();
  EXPECT_GE(now.year, 2024);
  // parse() refuses fields outside the calendar, so a successful round trip shows that nowLocal()
  // filled in a real date and time.
  EXPECT_EQ(LocalDateTime::parse(now.toText()), now);
}

}  // namespace
}  // namespace tp
