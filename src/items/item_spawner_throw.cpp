/*
 * Places a pooled item at the spawner and launches it.
 */
#include "items/item_spawner_throw.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace tp {

Vec3 ItemSpawner_Throw::ThrowVelocity() const {
  const Quat turn = glm::angleAxis(glm::radians(Angle), object().right());
  return turn * object().forward() * Force;
}

Item* ItemSpawner_Throw::Spawn(bool /*Saved*/) {
  Item* item = Make();
  if (!item) return nullptr;
  item->object().setPosition(object().position());
  item->ActivateCol(true);
  if (Rigidbody* rb = item->rb.get()) {
    // ActivateCol(true) leaves the kinematic state alone, so an item still kinematic from an
    // earlier pick is made dynamic here.
    rb->setKinematic(false);
    rb->setVelocity(ThrowVelocity());
  }
  return item;
}

}  // namespace tp
