#pragma once
// SwimTrack: counts the time the player spends swimming. Every swim, when it ends, adds its whole
// seconds to the count and reports the new minute count to analytics as
// "Swim_Time:<minutes>:<fishing level>". The two global keys own the total between runs; the
// fields are the running count, written on the save broadcast.

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "player/ground_state.h"

namespace tp {

class Character;

class SwimTrack : public Component {
 public:
  float Seconds = 0;                     ///< seconds into the current minute, 0-60
  int Minutes = 0;                       ///< whole minutes swum
  double StartTime = 0;                  ///< game time the current swim began, seconds
  GroundState State = GroundState::Air;  ///< the last state heard

  static constexpr std::string_view SecondsKey = "SwimTime_Sec";  ///< global float, default 0
  static constexpr std::string_view MinutesKey = "SWimTime_Min";  ///< global int, default 0
  /// Where the player's fishing level is kept (the controller writes it at once on every change).
  static constexpr std::string_view FishingLevelKey = "player_Level_";

  static void describe(Schema<SwimTrack>& s) { s.method("SaveData", &SwimTrack::SaveData); }
  void onStart() override;
  void onDestroy() override;

  void OnStateChange(GroundState s);
  /// Adds `Second` whole seconds and reports the minute count.
  void PassTime(int Second);
  void SaveData();

 private:
  Ref<Character> character_;
};

}  // namespace tp
