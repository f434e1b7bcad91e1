#pragma once
// Toasts: the one queue of short messages over the HUD ("Tank full", "Not enough cash"), shown one
// after another for a few game seconds each. Class-wide like Input: the game queues them through
// Device::showToast (the device module forwards here) and the UI painter draws current() on top.

#include <deque>
#include <string>
#include <vector>

namespace tp {

struct Toast {
  std::string text;
  double shownAt = 0;    ///< game seconds (Time::time) it comes up: a toast waits for the one before
  float seconds = 2.5f;  ///< how long it stays up, game seconds
  double endsAt() const { return shownAt + seconds; }
};

class Toasts {
 public:
  static constexpr float kSeconds = 2.5f;  ///< default time on screen
  static constexpr size_t kMaxQueued = 8;  ///< further toasts are dropped while this many wait
  static constexpr size_t kMaxLog = 256;   ///< texts kept by log(): a long session never grows it
  static constexpr float kFadeSeconds = 0.2f;

  /// Queues a message at the current game time. The same text as the last one queued only keeps
  /// that one up longer instead of stacking. `seconds` <= 0 means kSeconds.
  static void show(std::string text, float seconds = kSeconds);
  /// The toasts not yet expired, the one to draw first; the rest wait their turn. Reading drops
  /// the expired ones.
  static const std::deque<Toast>& queued();
  /// The toast on screen now (its shownAt has come), or null.
  static const Toast* current();
  /// 0-1 opacity of the current toast: it fades in and out over kFadeSeconds.
  static float opacity();
  /// The latest texts ever shown (at most kMaxLog), for tests and tools.
  static const std::vector<std::string>& log() { return log_; }
  /// Drops the queue (a new world starts with no toasts up); reset() also forgets the log.
  static void clear() { queue_.clear(); }
  static void reset() {
    queue_.clear();
    log_.clear();
  }

 private:
  static void dropExpired();

  static inline std::deque<Toast> queue_;
  static inline std::vector<std::string> log_;
};

}  // namespace tp
