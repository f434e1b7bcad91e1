/*
 * Loads a widget's authored call and runs it on its target through the type registry. describe()
 * keeps the argument in the type it had in the JSON; the conversion waits until run(), when the
 * target's type and so the method's argument kind can be looked up.
 */
#include "platform/ui/ui_call.h"

#include <cmath>

#include <spdlog/spdlog.h>

namespace tp {

void UiCall::describe(Fields<UiCall>& f) {
  f.field("target", &UiCall::target);
  f.field("method", &UiCall::method);
  f.custom("arg", [](UiCall& c, const Json& j, LoadContext& ctx) {
    if (j.is_null())
      c.arg = std::monostate{};
    else if (j.is_boolean())
      c.arg = j.get<bool>();
    else if (j.is_number_integer() || j.is_number_unsigned())
      c.arg = static_cast<int>(j.get<long long>());
    else if (j.is_number_float())
      c.arg = j.get<float>();
    else if (j.is_string())
      c.arg = j.get<std::string>();
    else
      ctx.expected("an int, a float, a bool or a text", j);
  });
}

namespace {

// The authored value in the shape the method takes: 2 for a float method is 2.0, and so on.
MethodArg convert(const MethodArg& a, ArgKind kind) {
  // Numbers and bools pass through double; a text or an absent argument counts as 0.
  auto asDouble = [&]() -> double {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
  };
  switch (kind) {
    case ArgKind::Int:
      // Rounds to nearest with halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
      return static_cast<int>(std::lround(asDouble()));
    case ArgKind::Float:
      return static_cast<float>(asDouble());
    case ArgKind::Bool:
      return asDouble() != 0;
    case ArgKind::Text:
      // Only a text passes; a number is not formatted and gives an empty string.
      if (auto* s = std::get_if<std::string>(&a)) return *s;
      return std::string{};
    default:
      return std::monostate{};
  }
}

}  // namespace

void UiCall::run() {
  Component* c = target.get();
  if (!c) return;
  const MethodInfo* m = c->type() ? c->type()->method(method) : nullptr;
  if (!m) {
    // The flag belongs to this one call, so two calls with the same wrong name each log once.
    if (!warned_)
      spdlog::warn(
          "UI call on object \"{}\": its {} has no registered method \"{}\"; register it with "
          "s.method(\"{}\", …) in describe(), or fix the method name in the scene file",
          c->object().name(), c->type() ? c->type()->name : "component", method, method);
    warned_ = true;
    return;
  }
  if (m->arg == ArgKind::Collider) return;  // buttons have no collider to hand over
  m->call(*c, convert(arg, m->arg));
}

void runCalls(std::vector<UiCall>& calls) {
  // Taken by reference so that warned_ sticks to the stored call.
  for (auto& c : calls) c.run();
}

}  // namespace tp
