/*
 * Looks up the bike on the first entry into the animator state, then shows it, feeds its animator
 * and hides it through the cached handles as the state runs.
 */
#include "player/bike_activator.h"

#include "platform/anim/animator.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/character.h"

namespace tp {

namespace {
SceneObject* findNamed(SceneObject& root, const std::string& name) {
  for (SceneObject* c : root.children()) {
    if (c->name() == name) return c;
    if (SceneObject* f = findNamed(*c, name)) return f;
  }
  return nullptr;
}
}  // namespace

void BikeActivator::onStateEnter(Animator& a) {
  if (!searched_) {
    // Marked before the lookup, so a character without a bike is searched once; later entries find
    // empty handles and do nothing.
    searched_ = true;
    if (Character* c = a.object().getComponentInParent<Character>(true)) {
      bike_ = findNamed(c->object(), BikeName);
      if (SceneObject* b = bike_.get()) bikeAnim_ = b->getComponentInChildren<Animator>(true);
    }
  }
  if (SceneObject* b = bike_.get()) b->setActive(true);
}

void BikeActivator::onStateUpdate(Animator& a) {
  if (Animator* bike = bikeAnim_.get()) bike->setFloat("Speed", a.getFloat("Speed"));
}

void BikeActivator::onStateExit(Animator&) {
  if (SceneObject* b = bike_.get()) b->setActive(false);
}

}  // namespace tp
