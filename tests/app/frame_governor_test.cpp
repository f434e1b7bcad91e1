// The window's battery care: the frame cap as a function of the window's state, idle time and the
// player's frame-rate setting, and the pacer that spaces frames at that cap.
#include "app/frame_governor.h"

#include <gtest/gtest.h>

namespace tp {
namespace {

TEST(FrameGovernor, CapFollowsTheWindowTheIdleTimeAndTheSetting) {
  struct Case {
    const char* name;
    WindowActivity window;
    int setting;
    int cap;
  };
  const Case cases[] = {
      {"played at the player's 60", {true, true, 0}, 60, 60},
      {"played at 30", {true, true, 0}, 30, 30},
      {"unlimited: vsync only", {true, true, 0}, 0, 0},
      {"unfocused", {true, false, 0}, 60, 10},
      {"unfocused, unlimited", {true, false, 0}, 0, 10},
      {"hidden or minimised", {false, true, 0}, 60, 10},
      {"hidden and idle", {false, false, 120}, 60, 10},
      {"idle just under a minute", {true, true, 59.9}, 60, 60},
      {"idle a minute", {true, true, 60}, 60, 30},
      {"idle, unlimited", {true, true, 600}, 0, 30},
      {"idle, already at 30", {true, true, 600}, 30, 30},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameGovernor::frameCap(c.window, c.setting), c.cap) << c.name;
}

TEST(FrameGovernor, StoredSettingReadsAsOneOfItsThreeChoices) {
  EXPECT_EQ(FrameGovernor::settingFps(30), 30);
  EXPECT_EQ(FrameGovernor::settingFps(60), 60);
  EXPECT_EQ(FrameGovernor::settingFps(0), 0);
  EXPECT_EQ(FrameGovernor::settingFps(45), 60);
  EXPECT_EQ(FrameGovernor::settingFps(-3), 60);
}

// The window's loop as it runs: each frame takes 3 ms of work, then waits what the pacer says.
int framesIn(double seconds, int cap) {
  FramePacer pacer;
  double now = 0;
  int frames = 0;
  while (now < seconds) {
    pacer.frameStarted(now, cap);
    ++frames;
    now += 0.003;
    now += pacer.waitSeconds(now);
  }
  return frames;
}

TEST(FrameGovernor, AnUnfocusedWindowDrawsAtMostTenFramesASecond) {
  const int cap = FrameGovernor::frameCap({true, false, 0}, 60);
  EXPECT_LE(framesIn(10, cap), 110);  // 10 s unfocused
  EXPECT_GE(framesIn(10, cap), 100);  // and still draws (the pause menu stays live)
  EXPECT_NEAR(framesIn(10, 30), 300, 1);
  EXPECT_GT(framesIn(1, 0), 300);  // no cap: as fast as the work allows
}

TEST(FrameGovernor, InputEndsTheWaitAtOnce) {
  // an idle window waits up to 1/30 s for its next frame; input re-caps at 60, and a frame that
  // starts before the old wait ended is not held back by it
  FramePacer pacer;
  pacer.frameStarted(100, FrameGovernor::frameCap({true, true, 61}, 60));
  EXPECT_NEAR(pacer.waitSeconds(100.001), 1.0 / 30 - 0.001, 1e-9);
  pacer.frameStarted(100.002, FrameGovernor::frameCap({true, true, 0}, 60));  // woken by the key
  EXPECT_NEAR(pacer.waitSeconds(100.003), 1.0 / 60 - 0.001, 1e-9);
  EXPECT_EQ(pacer.waitSeconds(200), 0);
}

}  // namespace
}  // namespace tp
