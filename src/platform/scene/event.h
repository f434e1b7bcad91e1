#pragma once
// Multicast callbacks. Handlers run synchronously in subscription order; adding the same handler
// twice calls it twice and removing removes one. Adding or removing during a call is safe: an added
// handler is first called by the next raise, a removed one is not called again. A handler bound to
// a component is identified by (component, member function), so subscribe/unsubscribe pairs match,
// and it is skipped once that component is destroyed: a forgotten unsubscribe never dangles.
//
// subscribe() adds a handler and returns its Subscription: a move-only value that removes the
// handler when it is reset or goes away, so a component keeps the Subscription instead of a
// "subscribed" flag and a matching remove call.

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>

#include "platform/scene/handle.h"

namespace tp {

/// One handler's place in an Event; removes it on reset() or destruction. Outliving the event is
/// safe: it then removes nothing. Default-constructed, it holds nothing.
class Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& o) noexcept { take(o); }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      take(o);
    }
    return *this;
  }
  ~Subscription() { reset(); }

  /// Removes the handler now (nothing when already removed or when the event is gone).
  void reset() {
    if (!alive_.expired() && remove_) remove_(event_, id_);
    alive_.reset();
    event_ = nullptr;
    remove_ = nullptr;
  }
  /// Holds a handler of an event that still exists.
  bool active() const { return !alive_.expired(); }

 private:
  template <class...>
  friend class Event;
  Subscription(std::weak_ptr<const void> alive, void* event, void (*remove)(void*, uint64_t), uint64_t id)
      : alive_(std::move(alive)), event_(event), remove_(remove), id_(id) {}
  void take(Subscription& o) {
    alive_ = std::move(o.alive_);
    event_ = o.event_;
    remove_ = o.remove_;
    id_ = o.id_;
    o.alive_.reset();
    o.event_ = nullptr;
    o.remove_ = nullptr;
  }

  std::weak_ptr<const void> alive_;
  void* event_ = nullptr;
  void (*remove_)(void*, uint64_t) = nullptr;
  uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  Event() = default;
  // Subscriptions belong to one event: a copy takes the handlers but not their Subscriptions.
  Event(const Event& o) : entries_(o.entries_), lastId_(o.lastId_) {}
  Event& operator=(const Event& o) {
    if (this != &o) {
      entries_ = o.entries_;
      lastId_ = o.lastId_;
      alive_.reset();  // this event's earlier Subscriptions no longer match its handlers
    }
    return *this;
  }

  /// add() whose handler is removed again when the returned Subscription goes.
  template <class T>
  [[nodiscard]] Subscription subscribe(T* target, void (T::*method)(Args...)) {
    add(target, method);
    return scoped();
  }
  /// add() of a free callable, removed again when the returned Subscription goes.
  [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
    add(static_cast<const void*>(nullptr), std::move(fn));
    return scoped();
  }

  /// Subscribes a member function of a component (or any Anchored object).
  template <class T>
  void add(T* target, void (T::*method)(Args...)) {
    Entry e;
    e.anchor = static_cast<const Anchored*>(target)->weakAnchor();
    e.bound = true;
    e.target = target;
    e.key = keyOf(method);
    e.fn = [target, method](Args... a) { (target->*method)(a...); };
    e.id = ++lastId_;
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
    e.id = ++lastId_;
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
    uint64_t id = 0;  ///< unique within the event, for Subscription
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

  /// A Subscription of the entry added last.
  Subscription scoped() {
    if (!alive_) alive_ = std::make_shared<char>(0);
    return Subscription(
        alive_, this,
        [](void* event, uint64_t id) {
          static_cast<Event*>(event)->removeWhere([id](const Entry& e) { return e.id == id; });
        },
        lastId_);
  }

  std::deque<Entry> entries_;
  int depth_ = 0;
  uint64_t lastId_ = 0;
  std::shared_ptr<char> alive_;  // Subscriptions watch it; made by the first subscribe()
};

}  // namespace tp
