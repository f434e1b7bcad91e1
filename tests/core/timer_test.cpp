// Timers: the countdown's borrow rules, catching up across restarts with the wall clock, the
// advert skip, and the play-time counter.

#include <limits>

#include "core/level_load.h"
#include "core/timer.h"
#include "core/timer_event.h"
#include "core_fixture.h"
#include "platform/time/wall_clock.h"
#include "platform/ui/text.h"

namespace tp {
namespace {

TEST(Countdown, CatchUpAndBorrowRules) {
  struct Case {
    Countdown start;
    int64_t elapsed;
    const char* left;
  };
  const Case cases[] = {
      {{4, 0, 0}, 2 * 3600 + 30 * 60, "1:30:00"},
      {{4, 0, 0}, 2 * 86400, "0:00:00"},  // days count too
      {{4, 0, 0}, 4 * 3600, "0:00:00"},   // exactly the whole length
      {{4, 0, 0}, 4 * 3600 - 1, "0:00:01"},
      {{1, 0, 30}, 45, "0:59:45"},  // seconds borrow a minute, which borrows an hour
      {{0, 30, 0}, 29 * 60 + 59, "0:00:01"},
      {{2, 15, 10}, 3600 + 20 * 60 + 5, "0:55:05"},
      {{0, 0, 7}, 0, "0:00:07"},
      {{1, 0, 0}, -600, "1:00:00"},  // the clock was set back: nothing elapsed
  };
  for (const Case& c : cases) {
    Countdown d = c.start;
    d.CatchUp(c.elapsed);
    EXPECT_EQ(d.Text(), c.left) << c.start.Text() << " less " << c.elapsed << " s";
  }

  Countdown d{0, 0, 0};
  EXPECT_FALSE(d.RemoveSeconds(1));  // nothing to borrow: stays at zero
  EXPECT_EQ(d.Text(), "0:00:00");
  d = {1, 0, 0};
  EXPECT_TRUE(d.RemoveSeconds(1));
  EXPECT_EQ(d.Text(), "0:59:59");
  EXPECT_EQ((Countdown{12, 5, 7}).Text(), "12:05:07");
}

class TimerTest : public test::CoreTest {
 protected:
  TimerTest() {
    WallClock::use(clock);
    obj = tw->createObject("SpecialTimer");
    timer = obj->addComponent<Timer>();
    obj->setActive(false);
  }
  void start(int h, int m, int s) {
    timer->StartTimer(h, m, s, "SpecialC", [this] { ++finished; });
  }
  // Closes the game and opens it again at `at`: a fresh timer object reading the same store.
  void restartAt(const char* at) {
    tw->destroy(obj);
    tw.step();
    clock->set(*LocalDateTime::parse(at));
    obj = tw->createObject("SpecialTimer");
    timer = obj->addComponent<Timer>();
  }

  std::shared_ptr<ManualWallClock> clock =
      std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-01-01 10:00:00"));
  SceneObject* obj = nullptr;
  Timer* timer = nullptr;
  int finished = 0;
};

TEST_F(TimerTest, SavedCountdownCatchesUpAcrossRestarts) {
  start(4, 0, 0);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(timer->TimeText, "4:00:00");
  EXPECT_EQ(tw.prefs().getString("World_1Timer_SpecialC"), "2026-01-01 10:00:00");

  restartAt("2026-01-01 12:30:00");
  start(4, 0, 0);
  EXPECT_EQ(timer->TimeText, "1:30:00");
  EXPECT_EQ(tw.prefs().getString("World_1Timer_SpecialC"), "2026-01-01 10:00:00");  // the start stays

  restartAt("2026-01-03 10:00:00");
  start(4, 0, 0);
  EXPECT_EQ(timer->TimeText, "0:00:00");
  EXPECT_EQ(finished, 0);
  tw.step(61);  // the first tick, one second in
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(timer->TimeText, "0:00:00");
}

TEST_F(TimerTest, SevenSecondsFinishOnTheSeventhTick) {
  auto* label = tw->createObject("TimeLabel", obj)->addComponent<Text>();
  timer->Time_txt = label;
  timer->TimerSpeed = 0.5f;
  start(0, 0, 7);
  EXPECT_EQ(label->text, "0:00:07");
  tw.step(6 * 30 + 1);  // six ticks
  EXPECT_EQ(timer->TimeText, "0:00:01");
  EXPECT_EQ(label->text, "0:00:01");
  EXPECT_EQ(finished, 0);
  tw.step(30);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(label->text, "0:00:00");
  tw.step(120);  // no tick after the finish
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(timer->Running());
}

TEST_F(TimerTest, AdvertSkipFinishesNowAndStaysFinishedAfterRestart) {
  start(2, 0, 0);
  timer->ADWatch();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(obj->activeSelf());
  timer->ADWatch();  // a second skip does not grant a second finish
  EXPECT_EQ(finished, 1);

  restartAt("2026-01-01 10:05:00");
  start(2, 0, 0);
  EXPECT_EQ(timer->TimeText, "0:00:00");

  timer->ClearData();  // the owner starts the next countdown afresh
  EXPECT_FALSE(tw.prefs().hasKey("World_1Timer_SpecialC"));
  start(2, 0, 0);
  EXPECT_EQ(timer->TimeText, "2:00:00");
}

TEST_F(TimerTest, KeyFollowsTheWorldAndRestartingDoesNotDoubleTheTicks) {
  LevelLoad::WorldKey = "World_3";
  start(0, 1, 0);
  EXPECT_TRUE(tw.prefs().hasKey("World_3Timer_SpecialC"));
  start(0, 1, 0);  // started again while running
  tw.step(60 * 10 + 1);
  EXPECT_EQ(timer->TimeText, "0:00:50");
}

TEST_F(TimerTest, FinishCallbackMayStartTheNextCountdown) {
  timer->StartTimer(0, 0, 1, "SpecialC", [this] {
    ++finished;
    timer->ClearData();
    timer->StartTimer(0, 0, 5, "SpecialC", [this] { ++finished; });
  });
  tw.step(61);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(obj->activeSelf());  // the new countdown is showing
  EXPECT_TRUE(timer->Running());
  EXPECT_EQ(timer->TimeText, "0:00:05");
}

TEST_F(TimerTest, UnreadableStartMomentStartsAfresh) {
  tw.prefs().setString("World_1Timer_SpecialC", "yesterday");
  start(1, 0, 0);
  EXPECT_EQ(timer->TimeText, "1:00:00");
  EXPECT_EQ(tw.prefs().getString("World_1Timer_SpecialC"), "2026-01-01 10:00:00");
}

// A start moment in the future means the clock was set back: the countdown runs its length from
// now, and once the clock is put right again it is not cut short by the hour it was wrong.
TEST_F(TimerTest, AClockSetBackRunsTheCountdownFromNow) {
  start(4, 0, 0);
  restartAt("2026-01-01 08:00:00");  // two hours earlier than the saved start
  start(4, 0, 0);
  EXPECT_EQ(timer->TimeText, "4:00:00");
  EXPECT_EQ(tw.prefs().getString("World_1Timer_SpecialC"), "2026-01-01 08:00:00");
  restartAt("2026-01-01 09:00:00");
  start(4, 0, 0);
  EXPECT_EQ(timer->TimeText, "3:00:00") << "counted from the moment the clock was found set back";
}

TEST_F(TimerTest, StopEndsTheCountdownWithoutItsFinishAndKeepsTheKey) {
  start(0, 0, 3);
  tw.step(61);
  timer->Stop();
  EXPECT_FALSE(timer->Running());
  EXPECT_FALSE(obj->activeSelf());
  tw.step(5 * 60);
  EXPECT_EQ(finished, 0);
  timer->Finish();  // a stopped countdown has nothing left to finish
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(tw.prefs().hasKey("World_1Timer_SpecialC"));
}

class PlayTimeTest : public test::CoreTest {
 protected:
  TimerEvent* make() {
    SceneObject* o = tw->createObject("PlayTime");
    return o->addComponent<TimerEvent>();
  }
};

TEST_F(PlayTimeTest, FullMinuteIsCountedAndReportedOnce) {
  tw.prefs().setFloat("PlayTime_Sec_", 59.9f);
  tw.prefs().setInt("PlayTime_Min_", 11);
  TimerEvent* t = make();
  tw.step(1, 0.2f);  // onStart loads, then the tick adds 0.2 s
  EXPECT_NEAR(t->Seconds, 0.1f, 1e-3);
  EXPECT_EQ(t->Minutes, 12);
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].name, "PlaytimeMinutes:12");
  EXPECT_EQ(analytics->Events()[0].value, 0.0f);
  tw.step(10, 0.2f);
  EXPECT_EQ(analytics->Events().size(), 1u);
}

// A damaged saved value must not count a minute every frame from then on.
TEST_F(PlayTimeTest, UnusableSavedSecondsCountFromZero) {
  for (float bad : {std::numeric_limits<float>::infinity(), -5.0f, 600.0f}) {
    tw.prefs().setFloat("PlayTime_Sec_", bad);
    tw.prefs().setInt("PlayTime_Min_", -3);
    TimerEvent* t = make();
    tw.step(10, 0.1f);
    EXPECT_NEAR(t->Seconds, 1.0f, 1e-3) << bad;
    EXPECT_EQ(t->Minutes, 0) << bad;
    EXPECT_TRUE(analytics->Events().empty()) << bad;
    t->object().destroy();
    tw.step();
  }
}

TEST_F(PlayTimeTest, SavesOnEveryBroadcastAlsoAfterAWorldSwitchEmptiedIt) {
  TimerEvent* t = make();
  tw.step(30, 0.1f);
  EXPECT_TRUE(t->object().survivesSceneLoad());
  LevelLoad::CallSave(true);  // a world switch: saved, then the broadcast is emptied
  EXPECT_NEAR(tw.prefs().getFloat("PlayTime_Sec_"), 3.0f, 1e-3);
  EXPECT_GE(tw.prefs().commitCount(), 1);  // the broadcast commits the store

  tw.step(20, 0.1f);
  LevelLoad::CallSave(false);  // the autosave's broadcast, in the next world
  EXPECT_NEAR(tw.prefs().getFloat("PlayTime_Sec_"), 5.0f, 1e-3);
  tw.step(10, 0.1f);
  tw->broadcastPause(true);  // pausing saves too
  EXPECT_NEAR(tw.prefs().getFloat("PlayTime_Sec_"), 6.0f, 1e-3);
}

}  // namespace
}  // namespace tp
