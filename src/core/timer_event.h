#pragma once
// TimerEvent: the play-time counter. It survives scene loads, counts game time, reports every full
// minute of play to analytics ("PlaytimeMinutes:12") and keeps its count in two global keys. The
// keys own the total between runs; the fields are the running count.
//
// The counter outlives every scene, so it saves on the lasting half of the save broadcast
// (LevelLoad::OnSaveLasting), which a world switch does not empty: every save, the autosave's
// included, carries the play time. It also saves itself on pause, focus loss and quit.

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class TimerEvent : public Component {
 public:
  float Seconds = 0;  ///< seconds into the current minute, 0-60
  int Minutes = 0;    ///< whole minutes of play

  static constexpr std::string_view SecondsKey = "PlayTime_Sec_";  ///< global float, default 0
  static constexpr std::string_view MinutesKey = "PlayTime_Min_";  ///< global int, default 0

  static void describe(Schema<TimerEvent>& s) { s.method("SaveData", &TimerEvent::SaveData); }

  void onCreate() override;
  void onStart() override;
  void tick() override;
  void onPause(bool paused) override;
  void onFocus(bool focused) override;
  void onQuit() override;
  void onDestroy() override;

  /// Writes Seconds and Minutes to their keys.
  void SaveData();
};

}  // namespace tp
