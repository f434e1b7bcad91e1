#include "player/beach_ps.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/character.h"

namespace tp {

// Sand pieces meet (dry sand and the wet ramp): stepping from one to the other may report the
// new touch before the old one ends, so prints stop only when the body touches no sand at all.
void BeachPs::enter(Collider& other) {
  if (!other.compareTag("Carrier")) return;
  if (Character* c = Character::ofBody(other)) {
    ++c->SandTouches;
    c->SpawnFootStep = true;
  }
}

void BeachPs::exit(Collider& other) {
  if (Character* c = Character::ofBody(other)) {
    c->SandTouches = std::max(0, c->SandTouches - 1);
    c->SpawnFootStep = c->SandTouches > 0;
  }
}

}  // namespace tp
