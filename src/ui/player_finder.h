#pragma once
// Where the HUD's world-space widgets find the player until the player controller publishes one:
// an authored target wins; otherwise the first active object tagged "Player".

#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace tp {

inline SceneObject* findPlayer(World& w, const Ref<SceneObject>& authored) {
  if (SceneObject* o = authored.get()) return o;
  for (auto& o : w.objects())
    if (o->activeInHierarchy() && !o->isDestroying() && o->compareTag("Player")) return o.get();
  return nullptr;
}

}  // namespace tp
