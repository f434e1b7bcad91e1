#pragma once
// Timer: a visible hours-minutes-seconds countdown on a world object (the special customer's wait,
// cut short by a rewarded advert). Its start moment is saved, so the countdown keeps running while
// the game is closed: the save key owns the truth, the fields below are what is left of it now.
//
// Save key: WorldKey + "Timer_" + TimerKey ("World_1Timer_SpecialC"), a text holding the local
// date-time the countdown started (LocalDateTime::toText form). It outlives the countdown and goes
// only with ClearData, which the owner calls before starting the next countdown under that key.
//
// States: idle and hidden (object off) -> running and shown (StartTimer) -> finished and hidden
// (Finish or ADWatch).

#include <functional>
#include <string>

#include "core/countdown.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/text.h"

namespace tp {

class Timer : public Component {
 public:
  Ref<Text>
      Time_txt;  ///< authored: the world-space text that shows the time left; none: kept in TimeText only
  float TimerSpeed = 1;            ///< seconds of game time between ticks; each tick removes one second; > 0
  std::string TimerKey;            ///< given by StartTimer; part of the save key
  std::function<void()> OnFinish;  ///< given by StartTimer; always set while running
  Countdown Remaining;             ///< Hour, Minute, Second left
  std::string TimeText;            ///< what the timer's world-space text shows, e.g. "1:30:00"

  static void describe(Schema<Timer>& s) {
    s.field("Time_txt", &Timer::Time_txt).field("TimerSpeed", &Timer::TimerSpeed).above(0);
  }

  /// Switches the timer's object on and runs a countdown of the given length. When the save key
  /// already holds a start moment the time since then is taken off first (0:00:00 when it covers
  /// the whole length); otherwise now is saved as the start. A saved start later than now (the
  /// clock was set back) takes nothing off and is saved again as now, so the countdown runs its
  /// length from here instead of waiting for the clock to catch up. The first tick comes TimerSpeed
  /// seconds from now. Starting again while running restarts the ticking, never doubles it.
  void StartTimer(int Hour, int Minute, int Second, std::string timerKey,
                  std::function<void()> FinishCallBack);
  /// Removes one second; at 0:00:00 finishes; then shows the time (a finished timer reads 0:00:00).
  void Tick();
  /// Stops ticking, calls OnFinish and switches the timer's object off. Only a running countdown
  /// finishes, so OnFinish never runs twice for one countdown.
  void Finish();
  /// Stops a running countdown without finishing it (its owner no longer waits for it) and switches
  /// the object off; OnFinish is not called. The save key stays until ClearData.
  void Stop();
  /// Deletes the save key.
  void ClearData();
  /// The player watched an advert to skip the wait: saves the earliest date-time as the start (a
  /// restart before ClearData then finds the whole length elapsed) and finishes now.
  void ADWatch();

  std::string Key() const;
  bool Running() const { return running_; }

  /// The start moment ADWatch saves.
  static constexpr const char* kEarliest = "0000-01-01 00:00:00";

 private:
  void show();
  bool running_ = false;
};

}  // namespace tp
