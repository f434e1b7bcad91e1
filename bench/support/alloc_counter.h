#pragma once
// Counts heap allocations in a benchmark binary (operator new is replaced in alloc_counter.cpp),
// so a benchmark can report allocations per iteration: steady-state frames must show zero.
// With TP_ALLOC_TRACE=1 in the environment, every allocation made while an AllocationTrace is
// alive also writes its call stack to standard error (raw addresses, between lines "alloc {" and
// "}"); scripts/alloc-sites.py resolves and groups them, so a frame that allocates names where.

#include <cstdint>

namespace tp::bench {

uint64_t allocationCount();

/// While alive (and TP_ALLOC_TRACE is set), allocations print their call stacks.
class AllocationTrace {
 public:
  AllocationTrace();
  ~AllocationTrace();
  AllocationTrace(const AllocationTrace&) = delete;
  AllocationTrace& operator=(const AllocationTrace&) = delete;
};

}  // namespace tp::bench
