/*
 * Resolves its two targets once at creation and forwards animation events to whichever of them
 * exists.
 */
#include "player/anim_event_manager.h"

#include "player/character.h"

namespace tp {

void AnimEventManager::onCreate() {
  // The break leaves just the inner loop; the host_ test ends the climb, so the nearest customer
  // wins.
  for (SceneObject* o = &object(); o && !host_; o = o->parent())
    for (auto& c : o->components())
      if (c->type() && c->type()->name == "Customer") {
        host_ = c.get();
        break;
      }
  controller_ = getComponentInParent<Character>(true);
}

void AnimEventManager::Watched() {
  if (Component* h = host_.get()) TypeRegistry::call(*h, "WatchFinished");
}

void AnimEventManager::FootReach(int Right) {
  if (Character* c = controller_.get()) c->FootHit(Right == 1);
}

}  // namespace tp
