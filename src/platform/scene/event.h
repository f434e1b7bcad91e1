#pragma once
// Multicast callbacks. Handlers run synchronously in subscription order; adding the same handler
// twice calls it twice and removing removes one. Adding or removing during a call is safe: an added
// handler is first called by the next raise, a removed one is not called again. A handler bound to
// a component is identified by (component, member function), so subscribe/unsubscribe pairs match,
// and it is skipped once that component is destroyed: a forgotten unsubscribe never dangles.

#include <cstring>
#include <deque>
#include <functional>
#include <memory>

#include "platform/scene/handle.h"

namespace tp {

template <class... Args>
class Event {
 public:
  /// Subscribes a member function of a component (or any Anchored object).
  template <class T>
  void add(T* target, void (T::*method)(Args...)) {
    Entry e;
    e.anchor = static_cast<const Anchored*>(target)->weakAnchor();
    e.bound = true;
    e.target = target;
    e.key = keyOf(method);
    e.fn = [target, method](Args... a) { (target->*method)(a...); };
    entries_.push_back(std::move(e));
  }
  template <class T>
  void remove(T* target, void (T::*method)(Args...)) {
    removeWhere([&](const Entry& e) { return e.bound && e.target == target && e.key == keyOf(method); });
  }

  /// Subscribes a free callable; `owner` identifies it for removal (any pointer, e.g. `this`).
  void add(const void* owner, std::function<void(Args...)> fn) {
    Entry e;
    e.target = owner;
    e.fn = std::move(fn);
    entries_.push_back(std::move(e));
  }
  /// Removes one callable subscribed with `owner`.
  void remove(const void* owner) {
    removeWhere([&](const Entry& e) { return !e.bound && e.target == owner; });
  }
  /// Removes every handler whose owner or bound component is `owner`.
  void removeAll(const void* owner) {
    for (auto& e : entries_)
      if (!e.dead && e.target == owner) e.dead = true;
    compactIfIdle();
  }

  void clear() {
    for (auto& e : entries_) e.dead = true;
    compactIfIdle();
  }
  bool empty() const {
    for (auto& e : entries_)
      if (!e.dead && !(e.bound && e.anchor.expired())) return false;
    return true;
  }
  size_t size() const {
    size_t n = 0;
    for (auto& e : entries_)
      if (!e.dead && !(e.bound && e.anchor.expired())) ++n;
    return n;
  }

  /// Calls every live handler in subscription order.
  void operator()(Args... args) {
    ++depth_;
    const size_t n = entries_.size();  // handlers added during the call wait for the next raise
    for (size_t i = 0; i < n; ++i) {
      // A deque keeps entries in place while handlers subscribe, and a removed entry is only
      // marked dead until the outermost raise ends, so the callable is never freed mid-call.
      Entry& e = entries_[i];
      if (e.dead) continue;
      if (e.bound && e.anchor.expired()) {
        e.dead = true;
        continue;
      }
      e.fn(args...);
    }
    --depth_;
    compactIfIdle();
  }
  void invoke(Args... args) { (*this)(args...); }

 private:
  struct MethodKey {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const MethodKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
  };
  template <class M>
  static MethodKey keyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
    MethodKey k;
    std::memcpy(k.bytes, &method, sizeof(M));
    return k;
  }
  struct Entry {
    std::function<void(Args...)> fn;
    std::weak_ptr<const void> anchor;
    const void* target = nullptr;
    MethodKey key;
    bool bound = false;
    bool dead = false;
  };

  template <class Pred>
  void removeWhere(Pred pred) {
    for (auto& e : entries_) {
      if (!e.dead && pred(e)) {
        e.dead = true;
        break;
      }
    }
    compactIfIdle();
  }
  void compactIfIdle() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
  }

  std::deque<Entry> entries_;
  int depth_ = 0;
};

}  // namespace tp
