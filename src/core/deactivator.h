#pragma once
// Deactivator: each time its own object is switched on, switches `Target` off (a panel that hides
// another one, a replacement model that hides the original).

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Deactivator : public Component {
 public:
  Ref<SceneObject> Target;  ///< the object to switch off; none: nothing happens

  static void describe(Schema<Deactivator>& s) { s.field("Target", &Deactivator::Target); }
  void onEnable() override {
    if (SceneObject* t = Target.get()) t->setActive(false);
  }
};

}  // namespace tp
