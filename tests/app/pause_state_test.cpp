// Pausing: Esc, P and the focus as a state machine, and the game's time standing still while
// paused, in a real world's frame loop.
#include "app/pause_state.h"
#include "app/pause_menu.h"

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

namespace tp {
namespace {

TEST(PauseMenu, KeysMoveTheFocusPickAndGoBack) {
  Time::reset();
  PauseState state;
  PauseMenu menu;
  state.pause();
  EXPECT_EQ(menu.focus(), 0);  // Resume first
  EXPECT_EQ(menu.key(Key::Up, state), PauseAction::None);
  EXPECT_EQ(menu.focus(), 2);  // wraps round to Quit
  EXPECT_EQ(menu.key(Key::Enter, state), PauseAction::Quit);
  menu.key(Key::S, state);  // S, the arrow down and the d-pad move the same way
  menu.key(Key::Down, state);
  EXPECT_EQ(menu.focus(), 1);
  EXPECT_EQ(menu.key(Key::Enter, state), PauseAction::None);  // Settings
  ASSERT_TRUE(state.settingsOpen());
  EXPECT_EQ(PauseMenu::lineCount(state), 4);
  EXPECT_EQ(menu.key(Key::Enter, state), PauseAction::CycleFrameRate);
  menu.key(Key::Down, state);
  EXPECT_EQ(menu.key(Key::Enter, state), PauseAction::ToggleDigits);
  menu.key(Key::Down, state);
  EXPECT_EQ(menu.key(Key::Enter, state), PauseAction::ToggleFullscreen);
  EXPECT_EQ(menu.key(Key::Escape, state), PauseAction::None);  // back to the menu, still paused
  EXPECT_FALSE(state.settingsOpen());
  EXPECT_TRUE(state.paused());
  EXPECT_EQ(menu.focus(), 1);  // on Settings, where the player came from
  EXPECT_EQ(menu.key(Key::Escape, state), PauseAction::Resume);
  EXPECT_FALSE(state.paused());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace tp
