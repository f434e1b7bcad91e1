// Frame statistics: percentiles from the histogram, and a frame split into the game's work,
// drawing and swap, with every system's time under its name and the rest as the game's own code.
#include <gtest/gtest.h>

#include "platform/scene/frame_stats.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

TEST(FrameStats, PercentilesReadWithinTheBinWidth) {
  struct Case {
    double p, want;
  };
  DurationHistogram h;
  for (int i = 1; i <= 1000; ++i) h.add(i * 0.01);  // 0.01 ms to 10 ms, evenly
  for (const Case c : {Case{0.5, 5.0}, Case{0.99, 9.9}, Case{1.0, 10.0}, Case{0.001, 0.01}}) {
    EXPECT_NEAR(h.percentileMs(c.p), c.want, c.want * 0.021) << "p" << c.p;
    EXPECT_GE(h.percentileMs(c.p), c.want - 1e-9) << "an upper edge, never below the sample";
  }
  EXPECT_NEAR(h.meanMs(), 5.005, 1e-9);
  EXPECT_DOUBLE_EQ(h.maxMs(), 10.0);
  DurationHistogram edges;
  EXPECT_EQ(edges.percentileMs(0.5), 0);  // empty
  edges.add(0);
  edges.add(5000);  // past the last bin: counted, read as the longest
  EXPECT_EQ(edges.count(), 2u);
  EXPECT_DOUBLE_EQ(edges.percentileMs(1.0), 5000);
  EXPECT_EQ(edges.toJson(true)["over"], 1);
}

TEST(FrameStats, AFrameSplitsIntoGameWorkDrawingAndSwap) {
  FrameStats s;
  const int physics = s.slot("physics"), ui = s.slot("ui");
  EXPECT_EQ(s.slot("physics"), physics);
  EXPECT_EQ(s.slotName(0), "ticks");
  for (int i = 0; i < 10; ++i) {
    s.addSystem(physics, 0.002);
    s.addSystem(ui, 0.001);
    s.addDraw(0.001);        // the ui's draw hook, inside the world's frame
    s.addWorldFrame(0.006);  // 3 ms of it are the game's own code
    s.addWindowDraw(0.0005);
    s.frameDone(0.004);
  }
  EXPECT_EQ(s.frames(), 10u);
  EXPECT_NEAR(s.part(FrameStats::Game).meanMs(), 5.0, 1e-9);
  EXPECT_NEAR(s.part(FrameStats::Draw).meanMs(), 1.5, 1e-9);
  EXPECT_NEAR(s.part(FrameStats::Swap).meanMs(), 4.0, 1e-9);
  EXPECT_NEAR(s.part(FrameStats::Frame).meanMs(), 10.5, 1e-9);
  EXPECT_NEAR(s.system(0).meanMs(), 3.0, 1e-9);
  EXPECT_NEAR(s.system(physics).meanMs(), 2.0, 1e-9);
  const FrameStats::Recent r = s.recent(FrameStats::Frame);
  EXPECT_FLOAT_EQ(static_cast<float>(r.p50Ms), 10.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(r.p99Ms), 10.5f);
  const auto j = s.systemsJson();
  EXPECT_TRUE(j.contains("physics") && j.contains("ui") && j.contains("ticks"));
  EXPECT_FALSE(j.contains("other"));
}

class Slow : public WorldSystem {
 public:
  const char* statsName() const override { return "slow"; }
  void afterTick(float) override { ++ticks; }
  void draw() override { ++draws; }
  int ticks = 0, draws = 0;
};

TEST(FrameStats, TheWorldTimesEachSystemUnderItsName) {
  TestWorld w;
  FrameStats s;
  Slow& slow = w->addSystem<Slow>();
  w->setStats(&s);
  for (int i = 0; i < 5; ++i) {
    w.step();
    s.frameDone();
  }
  w->setStats(nullptr);
  w.step();  // no longer timed
  EXPECT_EQ(slow.ticks, 6);
  EXPECT_EQ(s.frames(), 5u);
  EXPECT_EQ(s.system(s.slot("slow")).count(), 5u);
  EXPECT_GT(s.part(FrameStats::Game).totalMs(), 0);
  EXPECT_LE(s.system(s.slot("slow")).totalMs(),
            s.part(FrameStats::Game).totalMs() + s.part(FrameStats::Draw).totalMs());
}

// Draws once, then hands its draw hook back to the base's empty one.
class DrawsOnce : public WorldSystem {
 public:
  void afterTick(float) override { ++ticks; }
  void draw() override {
    ++draws;
    WorldSystem::draw();
  }
  int ticks = 0, draws = 0;
};

TEST(FrameStats, AHookLeftEmptyIsNeitherCalledNorTimedAgain) {
  for (const bool timed : {false, true}) {
    TestWorld w;
    FrameStats s;
    DrawsOnce& once = w->addSystem<DrawsOnce>();
    if (timed) w->setStats(&s);
    for (int i = 0; i < 4; ++i) w.step();
    EXPECT_EQ(once.ticks, 4) << "timed " << timed;
    EXPECT_EQ(once.draws, 1) << "timed " << timed;
    EXPECT_EQ(once.idleHooks(), WorldSystem::kAfterInput | WorldSystem::kAfterFixedTick |
                                    WorldSystem::kAfterLateTick | WorldSystem::kDraw |
                                    WorldSystem::kEndOfFrame)
        << "every hook but the tick is the base's";
  }
}

}  // namespace
}  // namespace tp::test
