#include "staff/worker_activator.h"

#include "core/camera_focus_manager.h"
#include "platform/scene/scene_object.h"

namespace tp {

void WorkerActivator::Unlock(bool Active) {
  object().setActive(Active);
}

void WorkerActivator::JustUnlocked() {
  if (SceneObject* s = StationAnim.get()) s->setActive(false);
  Unlock(true);
  invoke(&WorkerActivator::Activate, kActivateDelay);
}

void WorkerActivator::Activate() {
  SceneObject* s = StationAnim.get();
  if (s) s->setActive(true);
  CameraFocusManager::SetTemporaryFocus(s ? s : &object(), {}, kFocusSeconds, kFocusAfterPanels);
}

}  // namespace tp
