#include "player/beach_ps.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/character.h"

namespace tp {


void BeachPs::enter(Collider& other) {
  if (!other.compareTag("Carrier")) return;
  if (Character* c = Character::ofBody(other)) c->SpawnFootStep = true;
}

void BeachPs::exit(Collider& other) {
  if (Character* c = Character::ofBody(other)) c->SpawnFootStep = false;
}

}  // namespace tp
