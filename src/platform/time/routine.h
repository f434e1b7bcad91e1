#pragma once
// TimedRoutine: a C++20 coroutine started on a component that suspends until the next frame, the end
// of the frame, a number of seconds of game (or real) time, a condition, or the end of another
// routine it awaits. Starting one runs it at once up to its first suspension. Its owner can stop
// it through its handle; all routines of an object stop when the object is deactivated or destroyed
// (disabling only the component does not stop them).
//
//   TimedRoutine Fish::Flee() {
//     while (scared_) { swim(); co_await nextFrame(); }
//     co_await seconds(0.5f);
//   }
//   startRoutine(Flee());

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace tp {

class RoutineScheduler;

class TimedRoutine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    std::exception_ptr error;

    TimedRoutine get_return_object() {
      return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }  // the scheduler frees the frame
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Frames come from a recycling pool, so routines started every frame allocate nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  TimedRoutine() = default;
  explicit TimedRoutine(Handle h) : h_(h) {}
  TimedRoutine(TimedRoutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  TimedRoutine& operator=(TimedRoutine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  TimedRoutine(const TimedRoutine&) = delete;
  ~TimedRoutine() {
    if (h_) h_.destroy();
  }

  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

  /// `co_await child()` inside a routine runs the child on the same owner and resumes when it ends.
  bool await_ready() const noexcept { return !h_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

/// Identifies one started routine; stays safe to use after the routine has ended.
struct RoutineHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return slot != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a routine can wait for.
struct NextFrameAwait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedRoutine::Handle h) const;
  void await_resume() const noexcept {}
};
struct EndOfFrameAwait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedRoutine::Handle h) const;
  void await_resume() const noexcept {}
};
struct SecondsAwait {
  double seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedRoutine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Polls `pred` once a frame (with the next-frame waiters) and resumes the first time it holds.
template <class Pred>
struct UntilAwait {
  Pred pred;
  bool await_ready() { return pred(); }
  void await_suspend(TimedRoutine::Handle h);
  void await_resume() const noexcept {}
};

inline NextFrameAwait nextFrame() {
  return {};
}
inline EndOfFrameAwait endOfFrame() {
  return {};
}
/// Game time: scaled by Time::timeScale.
inline SecondsAwait seconds(float s) {
  return {s, false};
}
inline SecondsAwait realSeconds(float s) {
  return {s, true};
}
template <class Pred>
UntilAwait<Pred> waitUntil(Pred pred) {
  return {std::move(pred)};
}
template <class Pred>
auto waitWhile(Pred pred) {
  return waitUntil([p = std::move(pred)]() mutable { return !p(); });
}

namespace detail {
void suspendPolling(TimedRoutine::Handle h, bool (*poll)(void*), void* ctx);
}

template <class Pred>
void UntilAwait<Pred>::await_suspend(TimedRoutine::Handle h) {
  detail::suspendPolling(
      h, [](void* self) { return static_cast<UntilAwait*>(self)->pred(); }, this);
}

}  // namespace tp
