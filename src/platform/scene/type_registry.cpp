/*
 * Answers questions about registered component types: which field, method, check or base a type
 * has, and which type goes with a name. TypeInfo lookups recurse through the bases, and
 * TypeRegistry::call() uses them to run a method by name.
 */
#include "platform/scene/type_registry.h"

#include <fmt/format.h>

namespace tp {

std::string FieldRange::text() const {
  const char* what = whole ? "a whole number" : "a number";
  const bool bounded = hi != std::numeric_limits<double>::infinity();
  // True when a lower limit is set, whether or not the limit itself is accepted.
  const bool open = lo != -std::numeric_limits<double>::infinity();
  if (open && bounded) {
    if (loOpen) return fmt::format("{} above {} and at most {}", what, lo, hi);
    return fmt::format("{} from {} to {}", what, lo, hi);
  }
  if (open) return fmt::format("{} {} {}", what, loOpen ? ">" : ">=", lo);
  if (bounded) return fmt::format("{} <= {}", what, hi);
  return what;
}

// The type's own fields come first, then each base depth first, so a redeclared name hides the
// base's.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  for (auto* b : bases)
    if (auto* f = b->field(n)) return f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  for (auto* b : bases)
    if (auto* m = b->method(n)) return m;
  return nullptr;
}

// Bases go first, so a type's own checks run only after its bases' have passed.
void TypeInfo::check(const Component& c, LoadContext& ctx) const {
  for (auto* b : bases) b->check(c, ctx);
  for (auto& fn : checks) fn(c, ctx);
}

bool TypeInfo::hasChecks() const {
  if (!checks.empty()) return true;
  for (auto* b : bases)
    if (b->hasChecks()) return true;
  return false;
}

// Compares addresses, so the same type registered in two registries does not match here, though it
// can by name.
bool TypeInfo::isA(const TypeInfo* other) const {
  if (other == this) return true;
  for (auto* b : bases)
    if (b->isA(other)) return true;
  return false;
}

bool TypeInfo::isA(std::string_view typeName) const {
  if (name == typeName) return true;
  for (auto* b : bases)
    if (b->isA(typeName)) return true;
  return false;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// True means the method was found, not that the argument fitted: an int method given a float runs
// with 0, and a Collider method given no collider is not run.
bool TypeRegistry::call(Component& c, std::string_view method, const MethodArg& arg) {
  if (!c.type()) return false;
  const MethodInfo* m = c.type()->method(method);
  if (!m) return false;
  m->call(c, arg);
  return true;
}

}  // namespace tp
