/*
 * Shows a hired worker's station, and after a fresh payment reveals its worker group with a delay.
 */
#include "staff/worker_activator.h"

#include "economy/cash_area_links.h"
#include "platform/scene/scene_object.h"

namespace tp {

void WorkerActivator::Unlock(bool Active) {
  object().setActive(Active);
}

void WorkerActivator::JustUnlocked() {
  // Hidden before the station shows, or the group would appear without waiting for Activate.
  if (SceneObject* s = StationAnim.get()) s->setActive(false);
  Unlock(true);
  invoke(&WorkerActivator::Activate, kActivateDelay);
}

void WorkerActivator::Activate() {
  SceneObject* s = StationAnim.get();
  if (s) s->setActive(true);
  CameraFocusLink::SetTemporaryFocus(s ? s : &object(), kFocusSeconds, kFocusAfterPanels, {});
}

}  // namespace tp
