#pragma once
// DoorManager: the door beside a world gate (WorldSwitch). It swings open (animation trigger "Open")
// each time it is switched on once the gate's level is reached, plays "Locked" when the player
// walks into the gate too early (the gate's OnLockEntrance), and one frame after start hides an
// already-open door's body and switches its own object off (the scene's wiring may switch it on
// again). The gate owns the level rule.

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "worlds/world_switch.h"

namespace tp {

class Animator;
class WorldSwitch;
class SceneObject;

class DoorManager : public Component {
 public:
  // ---- authored ----
  Ref<WorldSwitch> ConnectedSwitch;  ///< the world gate; none: the door stays as authored
  Ref<SceneObject> Graphic;          ///< the door body with its animator

  // ---- run-time ----
  Ref<Animator> Anim;  ///< on Graphic, found at every onEnable

  static constexpr const char* kLockedState = "Locked";
  static constexpr const char* kOpenTrigger = "Open";

  /// The gate behind ConnectedSwitch, or null (none authored, or destroyed).
  WorldSwitch* Gate() const { return ConnectedSwitch.get(); }
  /// Plays the "Locked" state (subscribed to the gate's OnLockEntrance).
  void Locked();
  /// One frame after start: hides Graphic when the level is reached, then switches this object off.
  void LateStart();

  static void describe(Schema<DoorManager>& s) {
    s.field("ConnectedSwitch", &DoorManager::ConnectedSwitch);
    s.field("Graphic", &DoorManager::Graphic);
    s.method("Locked", &DoorManager::Locked);
    s.method("LateStart", &DoorManager::LateStart);
  }
  void onStart() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  bool reached() const;
  Subscription locked_;  // the gate's OnLockEntrance
  bool warned_ = false;
};

}  // namespace tp
