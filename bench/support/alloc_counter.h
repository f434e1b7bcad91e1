#pragma once
// Counts heap allocations in a benchmark binary (operator new is replaced in alloc_counter.cpp),
// so a benchmark can report allocations per iteration: steady-state frames must show zero.

#include <cstdint>

namespace tp::bench {

uint64_t allocationCount();

}  // namespace tp::bench
