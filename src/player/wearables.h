#pragma once
// Wearables: one set of swim gear (rings, flippers, a snorkel) worn while swimming by characters at
// least MinSwimSpeed fast, so upgraded characters wear more. Shown and hidden through their signs.

#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/animation_player.h"

namespace tp {

struct Wearables {
  float MinSwimSpeed = 0;                     ///< metres per second of MoveSpeed_ needed to wear the set
  std::vector<Ref<AnimationPlayer>> Objects;  ///< the gear, each an animated sign

  static void describe(Fields<Wearables>& f) {
    f.field("MinSwimSpeed", &Wearables::MinSwimSpeed);
    f.field("Objects", &Wearables::Objects);
  }
};

}  // namespace tp
