#pragma once
// TimerEvent: the play-time counter. It survives scene loads, counts game time, reports every full
// minute of play to analytics ("PlaytimeMinutes:12") and keeps its count in two global keys. The
// keys own the total between runs; the fields are the running count.
//
// The save broadcast drops every subscriber at a world switch, and this counter subscribes once,
// at its start; so it also saves itself on pause, focus loss and quit, which reach it in every
// scene. Play time therefore keeps being saved after the first world switch of a run.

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
