#include "player/beach_ps.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/character.h"

namespace tp {

namespace {
Character* characterOf(Collider& c) {
  if (auto* ch = c.object().getComponentInParent<Character>()) return ch;
  if (Rigidbody* rb = c.attachedRigidbody()) return rb->object().getComponentInParent<Character>();
  return nullptr;
}
}  // namespace

void BeachPs::enter(Collider& other) {
  if (!other.compareTag("Carrier")) return;
  if (Character* c = characterOf(other)) c->SpawnFootStep = true;
}

void BeachPs::exit(Collider& other) {
  if (Character* c = characterOf(other)) c->SpawnFootStep = false;
}

}  // namespace tp
