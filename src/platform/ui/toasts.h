#pragma once
// Toasts: short messages over the HUD ("Saved", "No connection"), shown one after another for a
// few seconds each. Class-wide like Input, so the device module can call Toasts::show from
// anywhere; the UI system counts them down in real time and draws the current one on top.

#include <deque>
#include <string>

namespace tp {

struct Toast {
  std::string text;
  float seconds = 2;   ///< how long it shows, real seconds
  float elapsed = 0;   ///< real seconds shown so far
};

class Toasts {
 public:
  static constexpr size_t kMaxQueued = 8;  ///< older waiting toasts are dropped beyond this

  /// Queues a message; it shows once the ones before it are done.
  static void show(std::string text, float seconds = 2.0f);
  /// The toast on screen now, or null.
  static const Toast* current() { return queue_.empty() ? nullptr : &queue_.front(); }
  static size_t count() { return queue_.size(); }
  /// Counts the current toast down by `dt` real seconds.
  static void advance(float dt);
  static void clear() { queue_.clear(); }
  /// 0-1 opacity of the current toast: it fades in and out over a fifth of a second.
  static float opacity();

 private:
  static inline std::deque<Toast> queue_;
};

}  // namespace tp
