#pragma once
// PurchaseGaps: how long the player of a balance run went without buying anything (an area, an
// upgrade, a worker, a gate — whatever takes cash). It keeps the time of the last purchase, the
// longest gap so far and every gap of at least KeptGap seconds, which the plot shades. The gap
// still open at the end of a run counts like any other: a world where nothing is left to buy shows
// as one long gap to the end. Times are simulated seconds on any one clock (the run's, or the time
// spent in one world); the tracker only compares them.

#include <vector>

namespace tp {

class PurchaseGaps {
 public:
  /// Gaps kept for the plot and the report: a minute and longer.
  static constexpr double KeptGap = 60;
  /// Purchases this close together (seconds) are one: an area's last note, then the spending the
  /// game reports a moment later.
  static constexpr double SamePurchase = 5;

  struct Gap {
    double from = 0;  ///< the purchase (or the start) that opened it
    double to = 0;    ///< the purchase that closed it, or "now" for the open one
    double length() const { return to - from; }
  };

  /// Counting starts at `start`: the run's start, or the last purchase a resumed run knew of.
  PurchaseGaps() = default;
  explicit PurchaseGaps(double start) : last_(start) {}
  /// Puts back a tracker from the report of an earlier run.
  PurchaseGaps(double last, int purchases, Gap longest, std::vector<Gap> kept)
      : last_(last), purchases_(purchases), longest_(longest), kept_(std::move(kept)) {}

  /// A purchase at `t`; a time before the last purchase counts as that time (clocks never go back).
  /// Within SamePurchase seconds of the previous purchase it only carries that one on.
  void purchase(double t);
  /// Seconds since the last purchase (or the start) at `now`.
  double since(double now) const { return now > last_ ? now - last_ : 0; }
  /// The longest gap up to `now`: the longest closed one, or the open one when that is longer.
  Gap longest(double now) const;
  /// Every gap of at least KeptGap seconds up to `now`, the open one last when it is that long.
  std::vector<Gap> kept(double now) const;

  double lastPurchase() const { return last_; }
  int purchases() const { return purchases_; }
  /// The closed gaps alone, as stored in a report.
  const std::vector<Gap>& closedKept() const { return kept_; }
  Gap longestClosed() const { return longest_; }

 private:
  double last_ = 0;
  int purchases_ = 0;
  Gap longest_{};
  std::vector<Gap> kept_;
};

}  // namespace tp
