#pragma once
// ItemSpawner_Throw: throws each item out of the spawner: it starts at the spawner, its body
// dynamic and its collider on, with an instant velocity of Force along the spawner's forward axis
// turned up by Angle degrees about its right axis. Physics owns it from then on; there is always room.

#include "items/item_spawner.h"
#include "platform/scene/type_registry.h"

namespace tp {

class ItemSpawner_Throw : public ItemSpawner {
 public:
  // ---- authored ----
  float Force = 5;   ///< metres per second, >= 0
  float Angle = 45;  ///< degrees about the spawner's right axis; positive turns forward towards -y

  static void describe(Schema<ItemSpawner_Throw>& s) {
    describeSpawner(s);
    s.field("Force", &ItemSpawner_Throw::Force).min(0).field("Angle", &ItemSpawner_Throw::Angle);
  }

  /// The velocity a thrown item starts with, metres per second.
  Vec3 ThrowVelocity() const;
  Item* Spawn(bool Saved) override;
};

}  // namespace tp
