#include "platform/ui/toasts.h"

#include <algorithm>

namespace tp {

void Toasts::show(std::string text, float seconds) {
  if (queue_.size() >= kMaxQueued) queue_.erase(queue_.begin() + 1);  // keep the one on screen
  queue_.push_back({std::move(text), std::max(seconds, 0.1f), 0});
}

void Toasts::advance(float dt) {
  if (queue_.empty()) return;
  queue_.front().elapsed += dt;
  if (queue_.front().elapsed >= queue_.front().seconds) queue_.pop_front();
}

float Toasts::opacity() {
  const Toast* t = current();
  if (!t) return 0;
  constexpr float kFade = 0.2f;
  return std::clamp(std::min(t->elapsed, t->seconds - t->elapsed) / kFade, 0.0f, 1.0f);
}

}  // namespace tp
