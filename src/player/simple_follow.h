#pragma once
// SimpleFollow: keeps this object (the main camera) at a fixed offset from a target (the player),
// easing towards it. A stand-in until the game's camera rig lands, which replaces it; the target's
// transform owns where the camera goes, this owns only the offset.

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class SimpleFollow : public Component {
 public:
  Ref<SceneObject> Target;      ///< what is followed; nothing moves while it is null
  bool KeepStartOffset = true;  ///< take Offset from the authored placement at start
  Vec3 Offset{0, 17, -13};      ///< metres from the target to this object (when not kept from start)
  float Smoothing = 8;          ///< 1/s: how fast the gap closes; 0 snaps every frame

  static void describe(Schema<SimpleFollow>& s) {
    s.field("Target", &SimpleFollow::Target)
        .required()
        .field("KeepStartOffset", &SimpleFollow::KeepStartOffset)
        .field("Offset", &SimpleFollow::Offset)
        .field("Smoothing", &SimpleFollow::Smoothing);
  }
  void onStart() override;
  void lateTick() override;
};

}  // namespace tp
