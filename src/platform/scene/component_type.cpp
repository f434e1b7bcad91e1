/*
 * Hands out component type ids and fills the table of remembered class-to-class answers that
 * derives() reads first.
 */
#include "platform/scene/component_type.h"

#include <atomic>

namespace tp {

namespace {

std::atomic<ComponentTypeId> g_count{0};

}  // namespace

ComponentTypeId componentTypeCount() {
  return g_count.load(std::memory_order_relaxed);
}

namespace component_type_detail {

ComponentTypeId next() {
  // Incrementing before returning makes the first id 1, which leaves 0 free to mean a component
  // not yet attached.
  return ++g_count;
}

bool decide(ComponentTypeId have, ComponentTypeId want, Probe probe, const Component* c) {
  if (have == 0) return probe(c);  // never attached: nothing known about its class
  if (have >= answers.size()) answers.resize(have + 1);
  // Taken only after the outer resize, which may move the rows.
  auto& row = answers[have];
  if (want >= row.size()) row.resize(want + 1, 0);
  if (row[want] == 0) row[want] = probe(c) ? 1 : 2;
  return row[want] == 1;
}

}  // namespace component_type_detail

}  // namespace tp
