/*
 * Measures the waits between purchases, merging purchases made close together and counting the
 * wait still open at the time asked about.
 */
#include "app/sim_gaps.h"

#include <algorithm>

namespace tp {

void PurchaseGaps::purchase(double t) {
  t = std::max(t, last_);
  // last_ still moves: buys at 10, 14 and 18 count once and the next gap starts at 18.
  if (purchases_ > 0 && t - last_ < SamePurchase) {
    last_ = t;
    return;
  }
  const Gap gap{.from = last_, .to = t};
  if (gap.length() > longest_.length()) longest_ = gap;
  if (gap.length() >= KeptGap) kept_.push_back(gap);
  last_ = t;
  ++purchases_;
}

PurchaseGaps::Gap PurchaseGaps::longest(double now) const {
  const Gap open{.from = last_, .to = std::max(now, last_)};
  return open.length() > longest_.length() ? open : longest_;
}

std::vector<PurchaseGaps::Gap> PurchaseGaps::kept(double now) const {
  std::vector<Gap> out = kept_;
  if (since(now) >= KeptGap) out.push_back({.from = last_, .to = now});
  return out;
}

}  // namespace tp
