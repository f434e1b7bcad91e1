#pragma once
// IWorldGate: what a door beside a world gate needs from the gate — whether the player's fishing
// level opens it, and the report that the player walked into it too early. The gate component of
// the world-switching code implements it; DoorManager finds it through its ConnectedSwitch
// reference. Until that gate lands no scene component implements it, and a door with no gate
// simply stays as authored.

#include "platform/scene/event.h"

namespace tp {

class IWorldGate {
 public:
  virtual ~IWorldGate() = default;
  /// The player's fishing level is at least the gate's required level.
  virtual bool ReachedLevel() const = 0;
  /// Raised when the player reaches the gate before its level is reached.
  virtual Event<>& OnLockEntrance() = 0;
};

}  // namespace tp
