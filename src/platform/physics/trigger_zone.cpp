/*
 * Checks at start that the zone's own object has at least one trigger collider; a failed check
 * only logs a warning.
 */
#include "platform/physics/trigger_zone.h"

#include <spdlog/spdlog.h>

#include "platform/scene/scene_object.h"

namespace tp {

void TriggerZone::onStart() {
  std::vector<Collider*> colliders;
  object().getComponents<Collider>(colliders);
  for (Collider* c : colliders)
    if (c->isTrigger()) return;
  spdlog::warn("TriggerZone on object '{}': the object has no trigger collider; add one with isTrigger true",
               object().name());
}

}  // namespace tp
