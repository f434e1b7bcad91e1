/*
 * Matches a door's graphic to the world gate in ConnectedSwitch. Enabling looks up the Animator
 * and fires the open trigger if the gate's level is reached; onStart subscribes to the gate's lock
 * event, which plays the locked state until onDestroy drops the subscription.
 */
#include "customers/door_manager.h"

#include <spdlog/spdlog.h>

#include "customers/world_gate.h"
#include "platform/anim/animator.h"
#include "platform/scene/scene_object.h"

namespace tp {

IWorldGate* DoorManager::Gate() const {
  return dynamic_cast<IWorldGate*>(ConnectedSwitch.get());
}

bool DoorManager::reached() const {
  IWorldGate* g = Gate();
  // A missing gate counts as not reached, so the door neither opens nor hides.
  return g && g->ReachedLevel();
}

void DoorManager::onStart() {
  if (IWorldGate* g = Gate()) {
    locked_ = g->OnLockEntrance().subscribe(this, &DoorManager::Locked);
  } else if (!warned_) {
    warned_ = true;
    spdlog::warn(
        "DoorManager '{}': \"ConnectedSwitch\" is {}; point it at the world gate of this door. The door "
        "stays as authored",
        object().name(), ConnectedSwitch ? "not a world gate" : "not set");
  }
  invoke(&DoorManager::LateStart, 0);
}

void DoorManager::onEnable() {
  Anim = Graphic ? Graphic->getComponent<Animator>() : nullptr;
  if (reached() && Anim) Anim->setTrigger(kOpenTrigger);
}

void DoorManager::onDestroy() {
  locked_.reset();
}

void DoorManager::Locked() {
  if (Animator* a = Anim.get()) a->play(kLockedState);
}

void DoorManager::LateStart() {
  if (reached())
    if (SceneObject* g = Graphic.get()) g->setActive(false);
  // Runs in both cases: a reached gate only decides whether the graphic is hidden too.
  object().setActive(false);
}

}  // namespace tp
