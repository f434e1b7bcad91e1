/*
 * Ties a gate's use to a tutorial step: targeting starts it, and OnSwitch() completes it.
 */
#include "worlds/world_switch_enter_tutorial.h"

#include "core/tutorial_link.h"
#include "platform/scene/scene_object.h"

namespace tp {

Vec3 WorldSwitch_EnterTutorial::BasePoint() const {
  const Collider* c = Col.get();
  return object().position() + (c ? c->center() : Vec3(0));
}

void WorldSwitch_EnterTutorial::OnTutorialTargeted() {
  // Raised first because the sequencer ignores PointerActivation() until this step is current.
  onTutorialStart_();
  InTutorial = true;
  TutorialLink::PointerActivation(false);
  invoke(&WorldSwitch_EnterTutorial::showPointer, PointerDelay);
}

void WorldSwitch_EnterTutorial::showPointer() {
  // The gate may be used during the delay; without this test the late call would show the next
  // step's pointer.
  if (InTutorial) TutorialLink::PointerActivation(true);
}

void WorldSwitch_EnterTutorial::OnSwitch() {
  if (!InTutorial) return;
  InTutorial = false;
  onTutorialComplete_();
}

}  // namespace tp
