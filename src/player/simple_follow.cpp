#include "player/simple_follow.h"

#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace tp {

void SimpleFollow::onStart() {
  if (SceneObject* t = Target.get(); t && KeepStartOffset) Offset = object().position() - t->position();
}

void SimpleFollow::lateTick() {
  SceneObject* t = Target.get();
  if (!t) return;
  const Vec3 goal = t->position() + Offset;
  // Frame-rate independent easing: the same share of the gap closes per second at any dt.
  const float k = Smoothing <= 0 ? 1.0f : 1.0f - std::exp(-Smoothing * Time::delta);
  object().setPosition(object().position() + (goal - object().position()) * k);
}

}  // namespace tp
