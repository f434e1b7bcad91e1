/*
 * Tests the fishing level once at start, then shows or hides the notice as carriers enter and
 * leave.
 */
#include "economy/road_block.h"

#include <string>

#include "core/player_link.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace tp {

void RoadBlock::onStart() {
  // Strictly below: with MinLevel 5, level 4 is blocked and level 5 passes.
  IsLocked_ = PlayerLink::FishingLevel() < MinLevel;
  if (IsLocked_) {
    if (WorldLabel* t = Lock_txt.get()) t->setText(std::to_string(MinLevel));
  }
  // Switches off the whole object, not just its notice.
  object().setActive(IsLocked_);
}

void RoadBlock::onTriggerEnter(Collider& other) {
  if (!IsLocked_ || !other.object().compareTag("Carrier")) return;
  if (AnimationPlayer* n = LockNotif.get()) n->Activate(true);
}

void RoadBlock::onTriggerExit(Collider& other) {
  if (!IsLocked_ || !other.object().compareTag("Carrier")) return;
  if (AnimationPlayer* n = LockNotif.get()) n->Activate(false);
}

}  // namespace tp
