#include "platform/scene/component_type.h"

#include <atomic>
#include <vector>

namespace tp {

namespace {

std::atomic<ComponentTypeId> g_count{0};

// answers_[have][want]: 0 not asked yet, 1 a `have` is a `want`, 2 it is not.
std::vector<std::vector<uint8_t>>& answers() {
  static std::vector<std::vector<uint8_t>> table;
  return table;
}

}  // namespace

ComponentTypeId componentTypeCount() { return g_count.load(std::memory_order_relaxed); }

namespace component_type_detail {

ComponentTypeId next() { return ++g_count; }

bool derives(ComponentTypeId have, ComponentTypeId want, Probe probe, const Component* c) {
  if (have == 0) return probe(c);  // never attached: nothing known about its class
  auto& table = answers();
  if (have >= table.size()) table.resize(have + 1);
  auto& row = table[have];
  if (want >= row.size()) row.resize(want + 1, 0);
  if (row[want] == 0) row[want] = probe(c) ? 1 : 2;
  return row[want] == 1;
}

}  // namespace component_type_detail

}  // namespace tp
