#include "core/timer_event.h"

#include <string>

#include <spdlog/spdlog.h>

#include "core/level_load.h"
#include "core/publisher_link.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace tp {

void TimerEvent::onCreate() {
  if (object().parent())
    spdlog::warn(
        "TimerEvent on \"{}\": only a root object survives scene loads; move it to the top of the scene",
        object().name());
  object().setSurvivesSceneLoad(true);
}

void TimerEvent::onStart() {
  LevelLoad::OnSaveLasting.add(this, &TimerEvent::SaveData);
  Seconds = Prefs::getFloat(SecondsKey, 0.0f);
  Minutes = Prefs::getInt(MinutesKey, 0);
  // A hand-edited or damaged value must not make every later frame count a minute of play.
  if (!(Seconds >= 0 && Seconds < 60)) {
    spdlog::warn("prefs: \"{}\" holds {}, not seconds into a minute (0 to 60); counting from 0", SecondsKey,
                 Seconds);
    Seconds = 0;
  }
  if (Minutes < 0) {
    spdlog::warn("prefs: \"{}\" holds {}, not a count of minutes; counting from 0", MinutesKey, Minutes);
    Minutes = 0;
  }
}

void TimerEvent::tick() {
  Seconds += Time::delta;
  if (Seconds >= 60) {  // at most one minute per frame; a longer frame catches up over the next ones
    Seconds -= 60;
    ++Minutes;
    PublisherLink::designEvent("PlaytimeMinutes:" + std::to_string(Minutes), 0.0f);
  }
}

void TimerEvent::onPause(bool paused) {
  if (paused) SaveData();
}

void TimerEvent::onFocus(bool focused) {
  if (!focused) SaveData();
}

void TimerEvent::onQuit() {
  SaveData();
}

void TimerEvent::onDestroy() {
  LevelLoad::OnSaveLasting.remove(this, &TimerEvent::SaveData);
}

void TimerEvent::SaveData() {
  Prefs::setFloat(SecondsKey, Seconds);
  Prefs::setInt(MinutesKey, Minutes);
}

}  // namespace tp
