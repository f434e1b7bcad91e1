/*
 * Counts down by a repeating Tick, while the saved start moment lets a later StartTimer with the
 * same key take off the real time passed. Tick and ADWatch both end in Finish, which running_
 * limits to one callback per countdown. Stop clears that flag without calling back.
 */
#include "core/timer.h"

#include <cassert>

#include <spdlog/spdlog.h>

#include "core/level_load.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/wall_clock.h"

namespace tp {

std::string Timer::Key() const {
  return LevelLoad::WorldKey + "Timer_" + TimerKey;
}

void Timer::StartTimer(int Hour, int Minute, int Second, std::string timerKey,
                       std::function<void()> FinishCallBack) {
  assert(FinishCallBack && "a timer needs something to do when it finishes");
  object().setActive(true);
  cancelInvoke(&Timer::Tick);
  OnFinish = std::move(FinishCallBack);
  TimerKey = std::move(timerKey);
  Remaining = Countdown{Hour, Minute, Second};

  const std::string key = Key();
  const LocalDateTime now = WallClock::localNow();
  std::optional<LocalDateTime> started;
  if (Prefs::hasKey(key)) {
    started = LocalDateTime::parse(Prefs::getString(key));
    if (!started)
      spdlog::warn(
          "prefs: \"{}\" holds \"{}\", not a date-time \"YYYY-MM-DD HH:MM:SS\"; the countdown starts "
          "afresh now",
          key, Prefs::getString(key));
  }
  if (started && started->toSeconds() > now.toSeconds()) {
    spdlog::info(
        "prefs: \"{}\" started at {}, later than now ({}): the clock was set back; the countdown "
        "starts again from now",
        key, started->toText(), now.toText());
    started.reset();
  }
  // A 1:30:00 countdown saved 600 seconds ago resumes at 1:20:00. The key keeps its first start,
  // so the next restart measures from the same moment.
  if (started)
    Remaining.CatchUp(now.toSeconds() - started->toSeconds());
  else
    Prefs::setString(key, now.toText());

  show();
  float period = TimerSpeed;
  if (!(period > 0)) {
    spdlog::warn("Timer on \"{}\": TimerSpeed {} must be above 0; ticking every second", object().name(),
                 TimerSpeed);
    period = 1;
  }
  running_ = true;
  // A countdown already used up still waits for its first Tick, so the callback never runs inside
  // StartTimer.
  invokeRepeating(&Timer::Tick, period, period);
}

void Timer::Tick() {
  Remaining.RemoveSeconds(1);
  if (Remaining.Done()) Finish();
  show();
}

void Timer::Finish() {
  cancelInvoke(&Timer::Tick);
  if (!running_) return;
  running_ = false;
  assert(OnFinish && "a running timer always has its finish callback");
  // The callback may start the next countdown on this same timer; it then owns the object.
  auto done = OnFinish;
  // Off before the callback runs, so a countdown started there keeps the object on.
  object().setActive(false);
  done();
}

void Timer::Stop() {
  cancelInvoke(&Timer::Tick);
  running_ = false;
  object().setActive(false);
}

void Timer::show() {
  TimeText = Remaining.Text();
  if (Text* t = Time_txt.get()) t->setText(TimeText);
}

void Timer::ClearData() {
  Prefs::deleteKey(Key());
}

void Timer::ADWatch() {
  // Written before Finish, so a ClearData or StartTimer in the callback has the last word on the
  // key.
  Prefs::setString(Key(), kEarliest);
  Finish();
}

}  // namespace tp
