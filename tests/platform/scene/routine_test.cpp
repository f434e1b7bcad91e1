// Routines and scheduled calls: when they resume and fire, and what stops them.
#include <gtest/gtest.h>

#include "platform/time/time.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

// Logs what routines and scheduled calls do, tagged with the frame number, while the tests step a
// world by hand and compare the log. A routine runs inside startRoutine up to its first co_await,
// and later steps resume it; a scheduled call first runs in a later step. The tests then disable,
// deactivate or destroy the owner to see which work ends with it. Expected numbers such as
// "frame1" rely on a new TestWorld counting its first step as frame 1.
struct Runner : Component {
  std::vector<std::string> log;
  int counter = 0;

  TimedRoutine frames() {
    log.push_back("begin");
    co_await nextFrame();
    log.push_back("frame" + std::to_string(Time::frameCount));
    co_await endOfFrame();
    log.push_back("end" + std::to_string(Time::frameCount));
    co_await seconds(0.5f);
    log.push_back("secs" + std::to_string(Time::frameCount));
  }
  TimedRoutine forever() {
    for (;;) {
      ++counter;
      co_await nextFrame();
    }
  }
  TimedRoutine child(int n) {
    log.push_back("child" + std::to_string(n));
    co_await nextFrame();
    log.push_back("child-done" + std::to_string(n));
  }
  TimedRoutine parent() {
    log.push_back("parent");
    // The child starts at once and runs to its own first pause, so "child1" is logged before
    // startRoutine returns. The parent goes on in the same frame in which the child ends.
    co_await child(1);
    log.push_back("parent-after" + std::to_string(Time::frameCount));
    co_await waitUntil([this] { return counter >= 3; });
    log.push_back("until" + std::to_string(Time::frameCount));
  }
  TimedRoutine stopsItself() {
    log.push_back("a");
    object().setActive(false);  // deactivation from inside ends this very routine
    co_await nextFrame();
    // Reached only if the routine were resumed after its object was deactivated; the test expects
    // a log of just "a".
    log.push_back("never");
  }

  void Fire() { log.push_back("fire" + std::to_string(Time::frameCount)); }
  void Other() { log.push_back("other" + std::to_string(Time::frameCount)); }
};

using Log = std::vector<std::string>;

TEST(Routines, ResumeAtNextFrameEndOfFrameAndSeconds) {
  TestWorld w;
  auto* r = w->createObject("r")->addComponent<Runner>();
  r->startRoutine(r->frames());
  EXPECT_EQ(r->log, Log{"begin"});  // ran at once to its first pause
  w.step(1, 0.1f);                  // frame 1
  EXPECT_EQ(r->log, (Log{"begin", "frame1", "end1"}));
  w.step(4, 0.1f);  // 0.5 s after the end of frame 1 is frame 6
  // Frame 5 is only 0.4 s past the pause, so nothing new may be logged yet.
  EXPECT_EQ(r->log.size(), 3u);
  w.step(1, 0.1f);
  EXPECT_EQ(r->log.back(), "secs6");
  EXPECT_EQ(w->routines().count(), 0u);
}

TEST(Routines, ChildRoutineAndConditionWait) {
  TestWorld w;
  auto* r = w->createObject("r")->addComponent<Runner>();
  r->startRoutine(r->parent());
  r->startRoutine(r->forever());
  EXPECT_EQ(r->log, (Log{"parent", "child1"}));
  // counter is 1 when forever() starts, 2 after frame 1 and 3 after frame 2, so the wait for
  // counter >= 3 ends in frame 2 and logs "until2".
  w.step(3);
  EXPECT_EQ(r->log, (Log{"parent", "child1", "child-done1", "parent-after1", "until2"}));
}

TEST(Routines, StoppedByDeactivationNotByDisablingTheComponent) {
  TestWorld w;
  SceneObject* o = w->createObject("r");
  auto* r = o->addComponent<Runner>();
  RoutineHandle h = r->startRoutine(r->forever());
  w.step(2);
  r->setEnabled(false);
  w.step(2);
  EXPECT_EQ(r->counter, 5);  // 1 at start + 4 frames
  EXPECT_TRUE(r->routineRunning(h));
  o->setActive(false);
  EXPECT_FALSE(r->routineRunning(h));
  w.step(2);
  EXPECT_EQ(r->counter, 5);
  o->setActive(true);
  EXPECT_TRUE(r->startRoutine(r->forever()).valid());
  w.step(1);
  // 5 + 1 at the new start + 1 for the frame = 7; a revived old routine would make it 8.
  EXPECT_EQ(r->counter, 7);  // a new routine started; the old one stays gone
}

TEST(Routines, StopByHandleAndRefusedOnInactiveObject) {
  TestWorld w;
  SceneObject* o = w->createObject("r");
  auto* r = o->addComponent<Runner>();
  RoutineHandle h = r->startRoutine(r->forever());
  r->stopRoutine(h);
  w.step(3);
  EXPECT_EQ(r->counter, 1);
  r->stopRoutine(h);  // twice is harmless
  o->setActive(false);
  // The call forever() makes the coroutine, but its body must not run when the start is refused,
  // so counter stays 1.
  EXPECT_FALSE(r->startRoutine(r->forever()).valid());
  EXPECT_EQ(r->counter, 1);
}

TEST(Routines, DeactivatingItsOwnObjectEndsTheRunningRoutine) {
  TestWorld w;
  auto* r = w->createObject("r")->addComponent<Runner>();
  r->startRoutine(r->stopsItself());
  w.step(3);
  EXPECT_EQ(r->log, Log{"a"});
  EXPECT_EQ(w->routines().count(), 0u);
}

TEST(Routines, DestroyingTheObjectEndsItsRoutines) {
  TestWorld w;
  SceneObject* o = w->createObject("r");
  auto* r = o->addComponent<Runner>();
  r->startRoutine(r->forever());
  o->destroy();
  // The count is read after two steps, so the routine need not be gone the moment destroy()
  // returns.
  w.step(2);
  EXPECT_EQ(w->routines().count(), 0u);
}

TEST(ScheduledCalls, DelayZeroRunsNextFrameAfterTheCallReturns) {
  TestWorld w;
  auto* r = w->createObject("r")->addComponent<Runner>();
  // Moves to frame 1 first, so that the call made below is due in frame 2 and logs "fire2".
  w.step(1);
  r->invoke(&Runner::Fire, 0);
  EXPECT_TRUE(r->log.empty());
  EXPECT_TRUE(r->isInvoking(&Runner::Fire));
  w.step(1);
  EXPECT_EQ(r->log, Log{"fire2"});
  EXPECT_FALSE(r->isInvoking());
}

TEST(ScheduledCalls, RepeatCancelOneOrAllAndKeepFiringWhileInactive) {
  TestWorld w;
  SceneObject* o = w->createObject("r");
  auto* r = o->addComponent<Runner>();
  r->invokeRepeating(&Runner::Fire, 0.1f, 0.2f);  // at 0.1, 0.3, 0.5 …
  r->invoke(&Runner::Other, 0.25f);
  r->invoke(&Runner::Other, 0.45f);
  o->setActive(false);  // scheduled calls outlive deactivation
  w.step(2, 0.1f);      // t = 0.2: both calls of Other still ahead
  EXPECT_EQ(r->log, Log{"fire1"});
  r->cancelInvoke(&Runner::Other);  // every pending call of that method, and only those
  EXPECT_FALSE(r->isInvoking(&Runner::Other));
  EXPECT_TRUE(r->isInvoking(&Runner::Fire));
  w.step(4, 0.1f);  // t = 0.6
  EXPECT_EQ(r->log, (Log{"fire1", "fire3", "fire5"}));
  r->invoke(&Runner::Other, 0.1f);
  // Without an argument this drops every pending call of the component: Other, due at 0.7, and the
  // repeating Fire, next due at 0.7 as well. The five steps below run to t = 1.1 and must add
  // nothing.
  r->cancelInvoke();
  w.step(5, 0.1f);
  EXPECT_EQ(r->log.size(), 3u);
}

TEST(ScheduledCalls, EndWithTheirComponent) {
  TestWorld w;
  SceneObject* o = w->createObject("r");
  auto* r = o->addComponent<Runner>();
  r->invokeRepeating(&Runner::Fire, 0, 0.1f);
  // Removes the component but keeps its object, so the checks below go through o and the world and
  // leave r alone.
  w->destroy(r);
  w.step(5, 0.1f);
  EXPECT_EQ(w->calls().count(), 0u);
  EXPECT_EQ(o->getComponent<Runner>(), nullptr);
}

}  // namespace
}  // namespace tp::test
