#pragma once
// EarningRate: how fast the player earns, for the waits shown beside prices. It counts the cash
// picked up (notes and tips collected, as they land on the HUD) over the last three minutes of
// play, in ten-second buckets of game time, so a paused game or a menu does not lower it and one
// lucky stack fades out. Before anything has been earned there is no rate; until a minute of
// earning has passed the earnings are spread over at least that minute, so the first note does
// not promise a fortune. Lives for the run (class-wide); CurrencyManager feeds it.

#include <array>
#include <optional>
#include <string>

#include "core/money.h"

namespace tp {

/// The window itself, on an explicit clock (seconds of game time).
class EarningWindow {
 public:
  static constexpr double kBucket = 10;   ///< seconds per bucket
  static constexpr int kBuckets = 18;     ///< three minutes
  static constexpr double kMinSpan = 60;  ///< earnings are spread over at least this long

  void record(double now, Money amount);
  /// Cash a second over the window, or nullopt before anything was earned (or when the window
  /// holds nothing any more).
  std::optional<double> perSecond(double now) const;
  void reset() { *this = EarningWindow(); }

 private:
  void advance(long bucket) const;
  mutable std::array<Money, kBuckets> buckets_{};
  mutable long current_ = -1;  // index (time / kBucket) of the newest bucket
  double first_ = -1;          // when the first earning was recorded
};

struct EarningRate {
  /// Cash picked up now (Time::time).
  static void record(Money amount);
  static std::optional<double> perSecond();
  static void reset();
  static EarningWindow& window();
};

/// Seconds until `cash` reaches `price` at `perSecond`: 0 when it already does, nullopt without a
/// rate (or with none above 0).
std::optional<double> secondsToAfford(Money price, Money cash, std::optional<double> perSecond);
/// "now", "in 1 m 20 s", or "" when there is no rate yet.
std::string paceText(Money price, Money cash, std::optional<double> perSecond);

}  // namespace tp
