#pragma once
// Scheduled calls: a component's method run once after a delay, or repeatedly. A call belongs to its
// component and keeps firing while the object is inactive or the component disabled; only cancelling
// or destroying the component ends it. Delay 0 means the next frame, never the frame that asked.

#include <cstdint>
#include <cstring>
#include <vector>

namespace tp {

class Component;

/// Identity of a member function, so cancelInvoke(&T::Method) finds the calls of that method.
struct MethodKey {
  unsigned char bytes[2 * sizeof(void*)] = {};
  bool operator==(const MethodKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }

  template <class M>
  static MethodKey of(M method) {
    static_assert(sizeof(M) <= sizeof(bytes));
    MethodKey k;
    std::memcpy(k.bytes, &method, sizeof(M));
    return k;
  }
  template <class M>
  M as() const {
    M m;
    std::memcpy(&m, bytes, sizeof(M));
    return m;
  }
};

class CallScheduler {
 public:
  using Thunk = void (*)(Component*, const MethodKey&);

  /// period < 0: once. Times are game time (Time::time).
  void schedule(Component* c, const MethodKey& key, Thunk thunk, double delay, double period);
  void cancel(const Component* c);
  void cancel(const Component* c, const MethodKey& key);
  bool pending(const Component* c) const;
  bool pending(const Component* c, const MethodKey& key) const;
  /// Runs every call that is due at `now` and was scheduled before this frame.
  void runDue(double now, uint64_t frame);
  size_t count() const { return live_; }

 private:
  struct Entry {
    Component* owner = nullptr;
    MethodKey key;
    Thunk thunk = nullptr;
    double due = 0, period = -1;
    uint64_t firstFrame = 0;  // not before this frame
    uint32_t generation = 0;
    bool inUse = false;
  };
  struct Due {
    double due;
    uint64_t seq;
    uint32_t slot, generation;
  };
  void push(uint32_t slot);

  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::vector<Due> heap_;
  uint64_t seq_ = 0, frame_ = 0;
  size_t live_ = 0;
};

}  // namespace tp
