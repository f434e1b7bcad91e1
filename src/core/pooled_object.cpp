#include "core/pooled_object.h"

namespace tp {

void PooledObject::onDisable() {
  SceneObject& o = object();
  // Disabling only this component switches the whole object off too; when a parent was switched
  // off this also leaves the object off by itself, so it stays in its pool until handed out again.
  if (o.activeSelf() && !o.isDestroying()) o.setActive(false);
  if (OnDestroyEvent) OnDestroyEvent();
}

}  // namespace tp
