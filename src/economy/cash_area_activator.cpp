/*
 * Runs a reveal as a chain of delayed calls: targeting schedules Focus, which raises the start
 * event, schedules Finish and requests the camera move whose arrival calls Activate. The derived
 * step puts one wait for the scripted animation before that chain.
 */
#include "economy/cash_area_activator.h"

#include "economy/cash_area_links.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/scene_object.h"
#include "ui/camera_anim_manager.h"

namespace tp {

Vec3 CashAreaActivator::BasePoint() const {
  return Target ? Target->position() : object().position();
}

void CashAreaActivator::TutorialPrepare() {
  if (SceneObject* t = Target.get()) t->setActive(false);
}

void CashAreaActivator::OnTutorialTargeted() {
  // With FocusDelay 1 and FinishDelay 2, the step completes about 3 seconds after being targeted.
  invoke(&CashAreaActivator::Focus, FocusDelay);
}

void CashAreaActivator::Focus() {
  onTutorialStart_();
  // Finish is counted from the start of the camera move, so it is scheduled before the move (which
  // may arrive at once) reveals the target.
  invoke(&CashAreaActivator::Finish, FinishDelay);
  // The arrival may come late, so the callback holds a Ref and skips the reveal if the component
  // is gone.
  Ref<CashAreaActivator> self(this);
  CameraFocusLink::SetTemporaryFocus(Target ? Target.get() : &object(), kFocusSeconds, kFocusAfterPanels,
                                     [self] {
                                       if (CashAreaActivator* a = self.get()) a->Activate();
                                     });
}

void CashAreaActivator::Activate() {
  if (SceneObject* t = Target.get()) t->setActive(true);
  if (ClipPlayer* clip = CustomAnim.get()) {
    clip->rewind();
    clip->play();
  }
}

void CashAreaActivator::Finish() {
  onTutorialComplete_();
}

// ---- waiting for the scripted camera animation ----

void CashAreaActivator_Event::OnTutorialTargeted() {
  // Targeting again during the wait must not add the handler twice.
  if (waiting_) return;
  CameraAnimManager::OnAnimateEnd.add(this, &CashAreaActivator_Event::AnimateEnd);
  waiting_ = true;
}

void CashAreaActivator_Event::AnimateEnd() {
  CameraAnimManager::OnAnimateEnd.remove(this, &CashAreaActivator_Event::AnimateEnd);
  waiting_ = false;
  // The qualified call is needed: a virtual one would re-enter the override and wait for another
  // animation.
  CashAreaActivator::OnTutorialTargeted();
}

void CashAreaActivator_Event::onDestroy() {
  if (waiting_) CameraAnimManager::OnAnimateEnd.remove(this, &CashAreaActivator_Event::AnimateEnd);
  waiting_ = false;
}

}  // namespace tp
