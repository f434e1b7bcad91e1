/*
 * Keeps a timed queue in which each new toast starts when the one before it ends. Nothing ticks:
 * show() and the readers first drop what has expired by Time::time.
 */
#include "platform/ui/toasts.h"

#include <algorithm>

#include "platform/time/time.h"

namespace tp {

void Toasts::show(std::string text, float seconds) {
  dropExpired();
  seconds = seconds > 0 ? seconds : kSeconds;
  if (log_.size() >= kMaxLog) log_.erase(log_.begin());
  // Logged before the checks below, so repeated and dropped messages are recorded too.
  log_.push_back(text);
  if (!queue_.empty() && queue_.back().text == text) {
    // Tapping "not enough cash" five times keeps one toast up rather than queueing five.
    Toast& last = queue_.back();
    // Only the last toast is extended, so no later start time shifts. Shown at 10 for 2.5 s and
    // repeated at 11, it gets 3.5 s and ends at 13.5.
    last.seconds = static_cast<float>(std::max<double>(last.seconds, Time::time + seconds - last.shownAt));
    return;
  }
  if (queue_.size() >= kMaxQueued) return;
  const double at = queue_.empty() ? Time::time : std::max(Time::time, queue_.back().endsAt());
  queue_.push_back({std::move(text), at, seconds});
}

void Toasts::dropExpired() {
  while (!queue_.empty() && queue_.front().endsAt() <= Time::time) queue_.pop_front();
}

const std::deque<Toast>& Toasts::queued() {
  dropExpired();
  return queue_;
}

const Toast* Toasts::current() {
  dropExpired();
  return queue_.empty() || queue_.front().shownAt > Time::time ? nullptr : &queue_.front();
}

float Toasts::opacity() {
  const Toast* t = current();
  if (!t) return 0;
  const double in = Time::time - t->shownAt, out = t->endsAt() - Time::time;
  return std::clamp(static_cast<float>(std::min(in, out) / kFadeSeconds), 0.0f, 1.0f);
}

}  // namespace tp
