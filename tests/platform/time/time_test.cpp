// Random numbers, the injectable wall clock and frame time: the game's sources of change.
#include <gtest/gtest.h>

#include <set>

#include "platform/time/random.h"
#include "platform/time/time.h"
#include "platform/time/wall_clock.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

// The fixed seed makes the 20000 draws the same on each run, so the checks on spread cannot fail
// now and then by chance.
TEST(RandomStream, RangesAndRepeatability) {
  Random::seed(7);
  std::set<int> ints;
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const int v = Random::range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);  // max is never drawn
    ints.insert(v);
    const float f = Random::range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
  // With even draws, the chance that none of 20000 lands in the lowest thousandth is about
  // 0.999^20000, or two in a billion.
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(Random::range(3, 3), 3);
  EXPECT_EQ(Random::range(5, 1), 5);
  EXPECT_EQ(Random::range(-2.0f, -2.0f), -2.0f);

  Random::seed(42);
  std::vector<uint32_t> a;
  for (int i = 0; i < 5; ++i) a.push_back(Random::next32());
  Random::seed(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::next32(), a[i]);
}

TEST(WallClockTest, ManualClockFollowsGameTime) {
  TestWorld w;
  auto clock = std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-12-31 23:59:58"));
  WallClock::use(clock);
  w.step(30, 0.1f);  // three seconds of game time
  EXPECT_EQ(WallClock::localNow().toText(), "2027-01-01 00:00:01");
  // A manual advance adds to the time the frames have already moved: 3600 seconds on top of
  // 00:00:01.
  clock->advance(3600);
  EXPECT_EQ(WallClock::localNow().toText(), "2027-01-01 01:00:01");
}

TEST(FrameTime, ALongFrameCountsAtMostMaxDeltaOfGameTimeButAllOfItsRealTime) {
  TestWorld w;
  Time::timeScale = 0.5f;
  w.step(3, 1.0f);
  // Each one-second frame is cut to 1/3 s, then halved by timeScale to 1/6 s; three of them make
  // 0.5 s of game time.
  EXPECT_FLOAT_EQ(Time::unscaledDelta, 1.0f / 3);
  EXPECT_FLOAT_EQ(Time::delta, 1.0f / 6);
  EXPECT_NEAR(Time::time, 0.5, 1e-6);
  EXPECT_NEAR(Time::realtime, 3.0, 1e-6) << "real time is neither capped nor scaled";
  w.step(2, 0.1f);
  EXPECT_NEAR(Time::realtime, 3.2, 1e-6);
}

}  // namespace
}  // namespace tp::test
