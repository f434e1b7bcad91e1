/*
 * Applies one flag to two object lists in opposite senses, skipping references that resolve to
 * nothing.
 */
#include "economy/unlock_group.h"

#include "platform/scene/scene_object.h"

namespace tp {

void UnlockGroup::Unlock(bool Active) {
  unlocked_ = Active;
  for (Ref<SceneObject>& t : Targets)
    if (SceneObject* o = t.get()) o->setActive(Active);
  for (Ref<SceneObject>& h : Hide)
    if (SceneObject* o = h.get()) o->setActive(!Active);
}

void UnlockGroup::JustUnlocked() {
  // Targets go active first, so an UnlockPS placed under one plays while active.
  Unlock(true);
  Open_sfx.PlayClip();
  if (ParticleSystem* ps = UnlockPS.get()) ps->play();
}

}  // namespace tp
