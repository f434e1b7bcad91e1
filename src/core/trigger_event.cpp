#include "core/trigger_event.h"

#include <spdlog/spdlog.h>

#include "platform/scene/scene_object.h"

namespace tp {

void TriggerEvent::Invoke(Collider& other) {
  run(MethodArg(std::in_place_type<Collider*>, &other));
}

void TriggerEvent::Invoke() {
  run(MethodArg{});
}

void TriggerEvent::run(const MethodArg& arg) {
  // Targets may switch objects off or destroy themselves; the list itself is not changed by a call.
  for (size_t i = 0; i < targets.size(); ++i) {
    TriggerTarget& t = targets[i];
    Component* c = t.target.get();
    if (!c) continue;
    if (TypeRegistry::call(*c, t.method, arg)) continue;
    if (!t.warned_) {
      t.warned_ = true;
      spdlog::warn(
          "trigger relay: \"{}\" ({}) has no method \"{}\"; register it in the type's describe() or "
          "fix the name in the scene's OnReport",
          c->object().name(), c->typeName(), t.method);
    }
  }
}

}  // namespace tp
