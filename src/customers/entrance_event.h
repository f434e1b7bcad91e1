#pragma once
// EntranceEvent: counts the player's visits through the big aquarium's entrance and reports each
// as the analytics progression event "BigAquarium_Entrance" (status complete, score = the count).
// After a visit its colliders stay off for Interval seconds, so lingering in the doorway counts once.
//
// Saved: "EntranceNum" (global int, default 0), read at onCreate, written on the save broadcast.
// Only bodies tagged "Carrier" count; the entrance trigger must sit on this object.

#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class EntranceEvent : public Component {
 public:
  // ---- authored ----
  std::vector<Ref<Collider>> Cols;  ///< switched off after a visit, on again Interval seconds later
  float Interval = 1;               ///< seconds, >= 0

  // ---- run-time ----
  int EntranceNum = 0;  ///< visits counted in this installation

  static constexpr const char* kSaveKey = "EntranceNum";
  static constexpr const char* kEventName = "BigAquarium_Entrance";

  static void describe(Schema<EntranceEvent>& s) {
    s.field("Cols", &EntranceEvent::Cols);
    s.field("Interval", &EntranceEvent::Interval);
    s.method("EnableCols", &EntranceEvent::EnableCols);
  }
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void onTriggerEnter(Collider& other) override;

  /// Writes EntranceNum (subscribed to the save broadcast).
  void Save();
  /// Switches every collider of Cols back on.
  void EnableCols();

 private:
  void setCols(bool on);
  Subscription save_;  // LevelLoad::OnSaveData
};

}  // namespace tp
