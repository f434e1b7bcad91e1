#pragma once
// TriggerEvent: an authored list of reactions to a trigger report, each a registered method of some
// scene component that is handed the other body's collider. Written in scene data as
//   "OnReport": [{ "target": "@Gate:WorldGate", "method": "PlayerEnter" }, ...]
// Targets run in the authored order; the list owns nothing but the bindings.

#include <string>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Collider;

/// One reaction: a method registered on the target's type. A method that takes the collider gets
/// the other body; one that takes nothing is simply called.
struct TriggerTarget {
  Ref<Component> target;  ///< null once the target is gone: the reaction is then skipped
  std::string method;     ///< a method registered on the target's type

  static void describe(Fields<TriggerTarget>& f) {
    f.field("target", &TriggerTarget::target);
    f.field("method", &TriggerTarget::method);
  }

 private:
  friend struct TriggerEvent;
  bool warned_ = false;  // a missing method is reported once per binding
};

struct TriggerEvent {
  std::vector<TriggerTarget> targets;

  /// Runs every target with `other`, in order. A target whose type lacks the method is logged once,
  /// naming the target object, the method and the fix, and skipped.
  void Invoke(Collider& other);
  /// Runs every target with no argument (a report that has no other body, like a path's end):
  /// methods that take a collider are skipped, the rest are called as above.
  void Invoke();

 private:
  void run(const MethodArg& arg);
};

template <>
struct JsonRead<TriggerEvent> {
  static void read(const Json& j, TriggerEvent& out, LoadContext& ctx) { readJson(j, out.targets, ctx); }
};

}  // namespace tp
