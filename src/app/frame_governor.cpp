/*
 * Turns the stored rate and the window's state into a cap, then into the moment the next frame
 * falls due.
 */
#include "app/frame_governor.h"

#include <algorithm>

namespace tp {

int FrameGovernor::settingFps(int stored) {
  return stored == 30 || stored == 60 || stored == 0 ? stored : kDefaultFps;
}

int FrameGovernor::frameCap(const WindowActivity& window, int settingFps) {
  // A setting of 0 means unlimited, so it must stay out of the min: the cap itself then holds.
  const auto atMost = [settingFps](int cap) { return settingFps > 0 ? std::min(cap, settingFps) : cap; };
  if (!window.visible || !window.focused) return atMost(kBackgroundFps);
  if (window.idleSeconds >= kIdleAfter) return atMost(kIdleFps);
  return settingFps;
}

void FramePacer::frameStarted(double now, int cap) {
  nextAt_ = cap > 0 ? now + 1.0 / cap : now;
}

double FramePacer::waitSeconds(double now) const {
  return std::max(0.0, nextAt_ - now);
}

}  // namespace tp
