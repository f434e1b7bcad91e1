// Pausing: Esc, P and the focus as a state machine, and the game's time standing still while
// paused, in a real world's frame loop.
#include "app/pause_state.h"

#include <gtest/gtest.h>

#include "platform/time/time.h"
#include "support/test_world.h"

namespace tp {
namespace {

TEST(PauseState, EscPAndTheFocus) {
  Time::reset();
  PauseState p;
  EXPECT_FALSE(p.paused());
  p.escape();
  EXPECT_TRUE(p.paused());
  p.openSettings(true);
  EXPECT_TRUE(p.settingsOpen());
  p.escape();  // back from the settings page, still paused
  EXPECT_TRUE(p.paused());
  EXPECT_FALSE(p.settingsOpen());
  p.escape();
  EXPECT_FALSE(p.paused());
  p.toggle();  // P
  EXPECT_TRUE(p.paused());
  p.toggle();
  EXPECT_FALSE(p.paused());
  p.focusLost();
  EXPECT_TRUE(p.paused());
  p.focusLost();  // twice is still one pause
  p.resume();
  EXPECT_FALSE(p.paused());
  p.openSettings(true);  // no settings page unless paused
  EXPECT_FALSE(p.settingsOpen());
  p.pause();
  p.openSettings(true);
  p.resume();  // resuming closes the settings page
  EXPECT_FALSE(p.settingsOpen());
}

TEST(PauseState, GameTimeStandsStillWhilePausedAndKeepsItsScale) {
  test::TestWorld tw;
  Time::timeScale = 0.5f;  // a slowed game stays slowed after a pause
  const double t0 = Time::time;
  tw.step(60);
  const double before = Time::time;
  EXPECT_NEAR(before - t0, 0.5, 1e-6);
  PauseState p;
  p.pause();
  const double real = Time::realtime;
  tw.step(120);
  EXPECT_EQ(Time::time, before);                // game time stopped
  EXPECT_EQ(Time::delta, 0.0f);                 // ticks see no time pass
  EXPECT_NEAR(Time::realtime - real, 2, 1e-6);  // the real clock went on
  p.resume();
  EXPECT_EQ(Time::timeScale, 0.5f);
  tw.step(60);
  EXPECT_NEAR(Time::time - before, 0.5, 1e-6);
  Time::reset();
}

}  // namespace
}  // namespace tp
