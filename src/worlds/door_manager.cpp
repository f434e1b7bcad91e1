/*
 * Asks the gate afresh, on each enable and in LateStart, whether its level is reached, and
 * animates or hides the door body by the answer. A missing gate counts as not reached.
 */
#include "worlds/door_manager.h"

#include <spdlog/spdlog.h>

#include "platform/anim/animator.h"
#include "platform/scene/scene_object.h"
#include "worlds/world_switch.h"

namespace tp {

bool DoorManager::reached() const {
  WorldSwitch* g = Gate();
  return g && g->ReachedLevel();
}

void DoorManager::onStart() {
  if (WorldSwitch* g = Gate()) {
    locked_ = g->OnLockEntrance.subscribe(this, &DoorManager::Locked);
  } else if (!warned_) {
    warned_ = true;
    spdlog::warn(
        "DoorManager '{}': \"ConnectedSwitch\" is not set; point it at the world gate of this door. The "
        "door stays as authored",
        object().name());
  }
  invoke(&DoorManager::LateStart, 0);
}

void DoorManager::onEnable() {
  Anim = Graphic ? Graphic->getComponent<Animator>() : nullptr;
  if (reached() && Anim) Anim->setTrigger(kOpenTrigger);
}

void DoorManager::onDestroy() {
  // Dropped here rather than on disable, so the subscription outlives LateStart switching this
  // object off.
  locked_.reset();
}

void DoorManager::Locked() {
  if (Animator* a = Anim.get()) a->play(kLockedState);
}

void DoorManager::LateStart() {
  if (reached())
    if (SceneObject* g = Graphic.get()) g->setActive(false);
  // Runs whether or not the level is reached; only hiding the body depends on that.
  object().setActive(false);
}

}  // namespace tp
