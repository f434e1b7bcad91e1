/*
 * Measures income per second over a sliding window of time buckets and turns it into the wait for
 * a price. An earning goes into the newest bucket; a query sums the ring and divides by the time
 * it covers. Both move the ring forward first, so old buckets drop out even when nothing is
 * earned.
 */
#include "economy/earning_rate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/time/time.h"
#include "ui/number_format.h"

namespace tp {

// A gap longer than the ring stops after kBuckets steps, with each slot cleared once. A clock that
// steps back changes nothing here, so its earnings join the newest bucket.
void EarningWindow::advance(long bucket) const {
  if (current_ < 0) {
    current_ = bucket;
    return;
  }
  if (bucket <= current_) return;
  // clear the buckets that passed with nothing in them
  for (long b = current_ + 1; b <= bucket && b <= current_ + kBuckets; ++b) buckets_[b % kBuckets] = 0;
  current_ = bucket;
}

void EarningWindow::record(double now, Money amount) {
  if (amount <= 0 || !std::isfinite(now) || now < 0) return;
  advance(static_cast<long>(now / kBucket));
  Money& b = buckets_[current_ % kBuckets];
  b = addMoney(b, amount);
  if (first_ < 0) first_ = now;
}

std::optional<double> EarningWindow::perSecond(double now) const {
  if (first_ < 0 || !std::isfinite(now)) return std::nullopt;
  advance(static_cast<long>(std::max(now, 0.0) / kBucket));
  double sum = 0;
  for (const Money b : buckets_) sum += static_cast<double>(b);
  if (sum <= 0) return std::nullopt;
  // the window reaches back kBuckets buckets (the newest partly filled), never before the first earning
  const double windowStart = (static_cast<double>(current_) - (kBuckets - 1)) * kBucket;
  // Just after the first earning the elapsed time is near zero; kMinSpan keeps the rate from
  // shooting up.
  const double span = std::max(now - std::max(windowStart, first_), kMinSpan);
  return sum / span;
}

namespace {
EarningWindow& theWindow() {
  static EarningWindow w;
  return w;
}
}  // namespace

void EarningRate::record(Money amount) {
  theWindow().record(Time::time, amount);
}
std::optional<double> EarningRate::perSecond() {
  return theWindow().perSecond(Time::time);
}
void EarningRate::reset() {
  theWindow().reset();
}
EarningWindow& EarningRate::window() {
  return theWindow();
}

// With price 100, cash 40 and 2 per second the wait is 60 / 2 = 30 s.
std::optional<double> secondsToAfford(Money price, Money cash, std::optional<double> perSecond) {
  if (cash >= price) return 0.0;
  if (!perSecond || !(*perSecond > 0)) return std::nullopt;
  return (static_cast<double>(price) - static_cast<double>(cash)) / *perSecond;
}

std::string paceText(Money price, Money cash, std::optional<double> perSecond) {
  const auto s = secondsToAfford(price, cash, perSecond);
  if (!s) return "";
  if (*s <= 0) return "now";
  return "in " + formatWait(*s);
}

}  // namespace tp
