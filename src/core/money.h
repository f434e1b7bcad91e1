#pragma once
// Money: amounts of a currency, 64-bit. Arithmetic on money saturates instead of wrapping: a
// credit to a full purse leaves it full (MaxMoney), a product beyond the range is the range's end.
// Prices, counts and multipliers come from saved data, scenes and the remote config, so no sum of
// them may ever turn a fortune into a debt.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tp {

using Money = int64_t;

inline constexpr Money MaxMoney = std::numeric_limits<Money>::max();
inline constexpr Money MinMoney = std::numeric_limits<Money>::min();

/// a + b, held at MaxMoney / MinMoney instead of wrapping.
constexpr Money addMoney(Money a, Money b) {
  Money out = 0;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? MaxMoney : MinMoney;
  return out;
}

/// a - b, held at the range's ends instead of wrapping.
constexpr Money subMoney(Money a, Money b) {
  Money out = 0;
  if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? MaxMoney : MinMoney;
  return out;
}

/// a * n, held at the range's ends instead of wrapping.
constexpr Money mulMoney(Money a, Money n) {
  Money out = 0;
  if (__builtin_mul_overflow(a, n, &out)) return (a < 0) != (n < 0) ? MinMoney : MaxMoney;
  return out;
}

/// value * factor, truncated towards zero (a multiplier on an amount); NaN gives 0, anything
/// beyond the range its end.
inline Money scaleMoney(Money value, double factor) {
  const double v = std::trunc(static_cast<double>(value) * factor);
  if (std::isnan(v)) return 0;
  // 2^63 is the first double beyond MaxMoney.
  if (v >= 9223372036854775808.0) return MaxMoney;
  if (v <= -9223372036854775808.0) return MinMoney;
  return static_cast<Money>(v);
}

/// An amount as an int for what counts in 32 bits (a note's value, a label's width), held at the
/// int range's ends.
constexpr int moneyAsInt(Money m) {
  if (m > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (m < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(m);
}

}  // namespace tp
