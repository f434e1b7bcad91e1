// Random numbers, the injectable wall clock and scripted input: the game's sources of change.
#include <gtest/gtest.h>

#include <set>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "platform/time/wall_clock.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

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
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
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
  clock->advance(3600);
  EXPECT_EQ(WallClock::localNow().toText(), "2027-01-01 01:00:01");
}

TEST(ScriptedInput, PlaysActionsInTimeOrderIntoThePointer) {
  TestWorld w;
  std::string error;
  auto source = ScriptedInputSource::fromJson(nlohmann::json::parse(R"([
      {"t": 0.05, "down": [100, 200]}, {"t": 0.20, "up": true}, {"t": 0.10, "move": [130, 240]}])"),
                                              "script", &error);
  ASSERT_TRUE(source) << error;
  w->setInputSource(std::shared_ptr<InputSource>(std::move(source)));
  struct Frame {
    bool down, held, up;
    Vec2 pos;
    TouchPhase phase;
  };
  std::vector<Frame> frames;
  for (int i = 0; i < 5; ++i) {
    w.step(1, 0.05f);
    frames.push_back({Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(), Input::pointerPosition(),
                      Input::touchCount() ? Input::touches()[0].phase : TouchPhase::Canceled});
  }
  EXPECT_TRUE(frames[0].down && frames[0].held);
  EXPECT_EQ(frames[0].phase, TouchPhase::Began);
  EXPECT_EQ(frames[1].pos, Vec2(130, 240));
  EXPECT_EQ(frames[1].phase, TouchPhase::Moved);
  EXPECT_EQ(frames[2].phase, TouchPhase::Stationary);
  EXPECT_TRUE(frames[3].up && !frames[3].held);
  EXPECT_EQ(frames[3].phase, TouchPhase::Ended);
  EXPECT_FALSE(frames[4].down || frames[4].held || frames[4].up);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(ScriptedInput, RejectsMalformedScriptsWithThePlace) {
  struct Bad {
    const char* json;
    const char* message;
  };
  for (const Bad& b : {Bad{R"({"t": 1})", "/: expected a list"}, Bad{R"([{"down": [1, 2]}])", "/0/t: expected a time"},
                       Bad{R"([{"t": 1, "down": [1]}])", "/0/down: expected a point"},
                       Bad{R"([{"t": 1, "up": false}])", "/0/up: expected true"},
                       Bad{R"([{"t": 1, "down": [1, 2], "up": true}])", "/0: expected exactly one"},
                       Bad{R"([{"t": -1, "up": true}])", "/0/t: expected a time"}}) {
    std::string error;
    EXPECT_FALSE(ScriptedInputSource::fromJson(nlohmann::json::parse(b.json), "in.json", &error)) << b.json;
    EXPECT_NE(error.find(std::string("in.json: ") + b.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tp::test
