#pragma once
// SelfDisabler: lets an animation clip switch its own object off at its end (an event calling
// "DisableSelf"); no code calls it.

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"

namespace tp {

class SelfDisabler : public Component {
 public:
  static void describe(Schema<SelfDisabler>& s) { s.method("DisableSelf", &SelfDisabler::DisableSelf); }
  void DisableSelf() { object().setActive(false); }
};

}  // namespace tp
