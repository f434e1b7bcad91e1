/*
 * Drives a building's padlock, grey shading and door from its gate. SetLock applies the resting
 * state, called by LateStart at load or by the Opening_ routine after a purchase, and the
 * isActive_ it sets decides whether carriers at the trigger move the door. The purchase
 * subscription lasts from onCreate to onDestroy.
 */
#include "worlds/building_manager.h"

#include <algorithm>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/time/time.h"
#include "ui/camera_focus_manager.h"
#include "worlds/world_switch.h"

namespace tp {

void BuildingManager::onCreate() {
  BuildingMeshes.clear();
  if (SceneObject* g = Graphics.get()) {
    Anim = g->getComponent<ClipPlayer>();
    std::vector<MeshRenderer*> meshes;
    g->getComponentsInChildren<MeshRenderer>(meshes, true);
    for (MeshRenderer* m : meshes) BuildingMeshes.emplace_back(m);
  }
  Switch = object().getComponentInChildren<WorldSwitch>(true);
  if (WorldSwitch* s = Switch.get()) bought_ = s->OnBuy.subscribe(this, &BuildingManager::JustUnlocked);
}

void BuildingManager::onDestroy() {
  bought_.reset();
}

void BuildingManager::onStart() {
  invoke(&BuildingManager::LateStart, 0);
}

void BuildingManager::LateStart() {
  if (Opening()) return;  // bought in the first frame: the opening decides
  const WorldSwitch* s = Switch.get();
  // A building with no gate stays locked, as does one paid for but below the level.
  SetLock(!(s && s->HasPaid() && s->ReachedLevel()));
}

void BuildingManager::SetLock(bool Lock) {
  isActive_ = !Lock;
  SetGreyHeight(Lock ? 0.0f : 1.0f);
  if (Animator* l = DoorLock.get()) l->object().setActive(Lock);
  if (ParticleSystem* ps = StandPS.get()) {
    if (Lock)
      ps->stop();
    else
      ps->play();
  }
}

void BuildingManager::SetGreyHeight(float Amount) {
  // Halfway through the sweep, 0.5 x -13 writes -6.5; meshes already gone are skipped.
  for (const Ref<MeshRenderer>& m : BuildingMeshes)
    if (MeshRenderer* r = m.get()) r->setFloat("_GrayHeight", Amount * kGreyScale);
}

void BuildingManager::OpenDoor() {
  // A repeated call, such as for a second carrier arriving, must not restart the clip.
  if (isOpen_) return;
  if (ClipPlayer* a = Anim.get()) a->play(AnimPrefix + "_Open");
  isOpen_ = true;
}

void BuildingManager::CloseDoor() {
  if (!isOpen_) return;
  if (ClipPlayer* a = Anim.get()) a->play(AnimPrefix + "_Close");
  isOpen_ = false;
}

void BuildingManager::JustUnlocked() {
  if (Opening()) return;
  opening_ = startRoutine(Opening_());
}

TimedRoutine BuildingManager::Opening_() {
  if (CameraFocusManager* f = CameraFocusManager::Instance())
    f->SetTemporaryFocus(FocusPoint ? FocusPoint.get() : &object(), {}, kFocusSeconds, kFocusAfterPanels);
  if (Animator* l = DoorLock.get()) l->setTrigger("Open");
  co_await seconds(kPadlockSeconds);
  float t = 0;
  while (t < ColorDuration) {
    // Capped so the sweep ends on exactly 1: with ColorDuration 1, t = 0.95 and a 0.1 s frame give
    // 1, not 1.05.
    t = std::min(t + Time::delta, ColorDuration);
    SetGreyHeight(t / ColorDuration);
    co_await nextFrame();
  }
  // Unlocking waits for the sweep, so carriers cannot move a locked building's door before its
  // colour is full.
  SetLock(false);
  OpenDoor();
}

void BuildingManager::onTriggerEnter(Collider& other) {
  if (isActive_ && other.object().compareTag("Carrier")) OpenDoor();
}

void BuildingManager::onTriggerExit(Collider& other) {
  if (isActive_ && other.object().compareTag("Carrier")) CloseDoor();
}

}  // namespace tp
