/*
 * Times swims by listening to the character's ground-state changes, with no per-frame work.
 * onStart subscribes and then loads the saved totals, entering water stamps the start time, and
 * leaving it hands the whole seconds to PassTime. A swim still under way is not in the totals, so
 * a save during it leaves that time out.
 */
#include "player/swim_track.h"

#include <cmath>
#include <string>

#include "core/level_load.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "services/analytics_service.h"
#include "services/services.h"

namespace tp {

void SwimTrack::onStart() {
  character_ = getComponentInParent<Character>(true);
  if (Character* c = character_.get()) {
    c->OnStateChange.add(this, &SwimTrack::OnStateChange);
    State = c->CurrentState;
    if (State == GroundState::Water) StartTime = Time::time;  // already in the water at start
  }
  LevelLoad::OnSaveData.add(this, &SwimTrack::SaveData);
  Seconds = Prefs::getFloat(SecondsKey, 0);
  Minutes = Prefs::getInt(MinutesKey, 0);
}

void SwimTrack::onDestroy() {
  if (Character* c = character_.get()) c->OnStateChange.remove(this, &SwimTrack::OnStateChange);
  LevelLoad::OnSaveData.remove(this, &SwimTrack::SaveData);
}

void SwimTrack::OnStateChange(GroundState s) {
  if (s == State) return;  // boarding announces states without a change; count each swim once
  if (s == GroundState::Water)
    StartTime = Time::time;
  else if (State == GroundState::Water)
    PassTime(static_cast<int>(std::floor(Time::time - StartTime)));
  // Updated last, because the branches above need the old state to tell that a swim has ended.
  State = s;
}

void SwimTrack::PassTime(int second) {
  Seconds += static_cast<float>(second);
  // One swim can span several minutes: 50 s plus a 75 s swim gives 125, which leaves 5 s and adds
  // 2 minutes.
  while (Seconds >= 60) {
    Seconds -= 60;
    Minutes += 1;
  }
  const int level = Prefs::getInt(FishingLevelKey, 0);
  Services::analytics().DesignEvent("Swim_Time:" + std::to_string(Minutes) + ":" + std::to_string(level), 0);
}

void SwimTrack::SaveData() {
  Prefs::setFloat(SecondsKey, Seconds);
  Prefs::setInt(MinutesKey, Minutes);
}

}  // namespace tp
