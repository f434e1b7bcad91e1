#pragma once
// Component type ids: a small dense number per component class, handed out on first use, so that
// "does this component have type T" is an integer compare instead of a dynamic_cast.
//
//  - componentTypeId<T>() is the id of class T (the same in every translation unit).
//  - A component remembers the id of its own, most derived class when it is attached.
//  - isComponentOf<T>(c) is an exact id match; a query for a base class (Collider, LayoutGroup, …)
//    falls back to a table of earlier answers: the first time a (component class, query class)
//    pair is seen one dynamic_cast decides it, and every later query reads the table. The table
//    grows only when a new pair is seen, so steady frames allocate nothing.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace tp {

class Component;

using ComponentTypeId = uint32_t;

namespace component_type_detail {
ComponentTypeId next();
using Probe = bool (*)(const Component*);
/// answers[have][want]: 0 not asked yet, 1 a `have` is a `want`, 2 it is not.
inline std::vector<std::vector<uint8_t>> answers;
/// Decides a pair not seen before with `probe` on `c` and remembers the answer.
bool decide(ComponentTypeId have, ComponentTypeId want, Probe probe, const Component* c);
/// Whether a component of class `have` is a `want`.
inline bool derives(ComponentTypeId have, ComponentTypeId want, Probe probe, const Component* c) {
  if (have < answers.size()) {
    const auto& row = answers[have];
    if (want < row.size() && row[want] != 0) return row[want] == 1;
  }
  return decide(have, want, probe, c);
}
template <class T>
bool probe(const Component* c) {
  return dynamic_cast<const T*>(c) != nullptr;
}
}  // namespace component_type_detail

/// The id of component class T; ids start at 1 and are dense.
template <class T>
ComponentTypeId componentTypeId() {
  static const ComponentTypeId id = component_type_detail::next();
  return id;
}

/// How many ids have been handed out (the size tables indexed by id need).
ComponentTypeId componentTypeCount();

}  // namespace tp
