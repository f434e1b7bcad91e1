/*
 * Compares distance readings one stuckAfter_ window apart to choose a side; restart must precede
 * the first update, or the initial best_ of 0 reads as a stall.
 */
#include "app/autopilot_sidestep.h"

#include <algorithm>
#include <limits>

namespace tp {

AutopilotSidestep::AutopilotSidestep(float stuckAfter, float stepFor)
    : stuckAfter_(stuckAfter), stepFor_(stepFor) {}

void AutopilotSidestep::restart(double now) {
  // The first check after a restart thus counts as progress, so stepping aside takes at least two
  // windows.
  best_ = std::numeric_limits<float>::max();
  checkAt_ = now + stuckAfter_;
  until_ = -1;
  stepping_ = false;
  round_ = 0;
}

int AutopilotSidestep::update(double now, float distance, bool walking) {
  if (stepping_) {
    if (now < until_) return sign_;
    // the step is over: judge the straight walk from where it left off
    stepping_ = false;
    best_ = distance;
    checkAt_ = now + stuckAfter_;
    return 0;
  }
  if (now < checkAt_) return 0;
  const bool stalled = walking && best_ - distance < kProgressMetres;
  best_ = distance;
  checkAt_ = now + stuckAfter_;
  if (!stalled) {
    if (round_ > 0 && distance < stalledAt_ - kClearedMetres) round_ = 0;
    return 0;
  }
  if (round_ == 0) stalledAt_ = distance;
  sign_ = -sign_;
  // With stepFor_ 0.5 the steps last 0.5, 1, 2, 4, then 8 seconds from there on.
  until_ = now + static_cast<double>(stepFor_) * static_cast<double>(1 << std::min(round_, kMaxDoublings));
  ++round_;
  stepping_ = true;
  return sign_;
}

}  // namespace tp
