#pragma once
// UiCall: one authored reaction of a widget, written in scene data as
//   { "target": "@Shop:ShopPanel", "method": "Open", "arg": 2 }
// and run through the type registry, so buttons and touch areas call registered methods by name.
// The optional arg is an int, a float, a bool or a text; it is converted to what the method takes.

#include <string>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

struct UiCall {
  Ref<Component> target;  ///< null once the target is gone: the call is then skipped
  std::string method;     ///< a method registered on the target's type
  MethodArg arg;          ///< monostate when the method takes nothing

  static void describe(Fields<UiCall>& f);

  /// Runs the call. A missing target is skipped quietly; a method the target's type does not
  /// have is logged once, naming the object, the method and the fix.
  void run();

 private:
  bool warned_ = false;
};

/// Runs every call of a list, in order.
void runCalls(std::vector<UiCall>& calls);

}  // namespace tp
