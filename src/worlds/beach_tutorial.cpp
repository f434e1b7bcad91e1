/*
 * Arms a walk-to-the-spot step when it is targeted and ends it at the player's first entry into
 * the trigger.
 */
#include "worlds/beach_tutorial.h"

#include "core/player_link.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace tp {

Vec3 BeachTutorial::BasePoint() const {
  return object().position();
}

void BeachTutorial::TutorialPrepare() {
  object().setActive(false);
}

void BeachTutorial::OnTutorialTargeted() {
  object().setActive(true);
  running_ = true;
  onTutorialStart_();
}

void BeachTutorial::onTriggerEnter(Collider& other) {
  // the player's own walk counts, never a worker passing by
  if (!running_ || !PlayerLink::IsBody(other.object())) return;
  // Disarmed before the event, so a further entry cannot complete the step twice.
  running_ = false;
  onTutorialComplete_();
  object().setActive(false);
}

}  // namespace tp
