#include "support/alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;  // the stack walk itself may allocate the first time

void traceAllocation() {
  if (t_inTrace) return;
  t_inTrace = true;
  void* frames[32];
  const int n = ::backtrace(frames, 32);
  static constexpr char kOpen[] = "alloc {\n";
  static constexpr char kClose[] = "}\n";
  (void)!::write(2, kOpen, sizeof kOpen - 1);
  ::backtrace_symbols_fd(frames, n, 2);
  (void)!::write(2, kClose, sizeof kClose - 1);
  t_inTrace = false;
}
}  // namespace

uint64_t tp::bench::allocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}

tp::bench::AllocationTrace::AllocationTrace() {
  const char* on = std::getenv("TP_ALLOC_TRACE");
  if (!on || !*on || *on == '0') return;
  void* warm[1];
  t_inTrace = true;
  ::backtrace(warm, 1);  // loads the unwinder now, not inside a traced allocation
  t_inTrace = false;
  g_tracing.store(true, std::memory_order_relaxed);
}

tp::bench::AllocationTrace::~AllocationTrace() {
  g_tracing.store(false, std::memory_order_relaxed);
}

// These replace the global allocation functions, so new really is malloc and delete really is
// free; GCC cannot see that and warns of a mismatch where the two meet.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_tracing.load(std::memory_order_relaxed)) traceAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
