/*
 * Writes amounts and waits as short text and keeps the cached "full digits" choice. formatAmount
 * with one argument reads that cache, so load must run before the stored choice takes effect. All
 * the arithmetic is on integers, which is why digits are cut and not rounded.
 */
#include "ui/number_format.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "platform/prefs/prefs_store.h"

namespace tp {

void NumberFormat::load() {
  fullDigits_ = Prefs::getInt(FullDigitsKey, 0) == 1;
}

void NumberFormat::setFullDigits(bool full) {
  const bool changed = full != fullDigits_;
  fullDigits_ = full;
  Prefs::setInt(FullDigitsKey, full ? 1 : 0);
  // Raised after the cache and the store are updated, so a label that formats again in its handler
  // gets the new form.
  if (changed) OnChange();
}

namespace {

// The magnitude of `n` without overflow for the most negative value.
uint64_t magnitudeOf(int64_t n) {
  // Adding 1 before negating keeps the value in range: for -5 it is -(-4) = 4, then 4 + 1 = 5.
  return n < 0 ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
}

std::string withCommas(uint64_t v) {
  std::string digits = std::to_string(v), out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: in 1234567 before index 1 (6 left)
    // and index 4 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string formatAmount(int64_t n) {
  return formatAmount(n, NumberFormat::fullDigits());
}

std::string formatAmount(int64_t n, bool full) {
  const uint64_t v = magnitudeOf(n);
  const char* sign = n < 0 ? "-" : "";
  if (full || v < 10'000) return sign + withCommas(v);
  // three significant digits of the largest suffix that leaves at least 1 before the point
  static constexpr const char* kSuffixes[] = {"K", "M", "B", "T", "Qa", "Qi"};
  uint64_t unit = 1000;
  int s = 0;
  // For 4,567,890 the unit grows once to 1,000,000, leaving whole 4 and rest 567,890; 567,890 /
  // 10,000 = 56 gives "4.56M". The loop stops at the last suffix, whose unit of 10^18 still fits
  // 64 bits.
  while (s + 1 < static_cast<int>(std::size(kSuffixes)) && v / unit >= 1000) {
    unit *= 1000;
    ++s;
  }
  const uint64_t whole = v / unit;
  const uint64_t rest = v % unit;
  if (whole >= 100) return fmt::format("{}{}{}", sign, whole, kSuffixes[s]);
  if (whole >= 10) return fmt::format("{}{}.{}{}", sign, whole, rest / (unit / 10), kSuffixes[s]);
  return fmt::format("{}{}.{:02}{}", sign, whole, rest / (unit / 100), kSuffixes[s]);
}

std::string formatWait(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "";
  const double up = std::ceil(seconds);
  // Zero becomes 1, and the cap keeps the cast to an integer within range.
  const int64_t s = up < 1 ? 1 : up > 9e15 ? static_cast<int64_t>(9e15) : static_cast<int64_t>(up);
  if (s < 60) return fmt::format("{} s", s);
  if (s < 3600) return s % 60 ? fmt::format("{} m {} s", s / 60, s % 60) : fmt::format("{} m", s / 60);
  if (s < 86400) {
    const int64_t m = (s % 3600) / 60;
    return m ? fmt::format("{} h {} m", s / 3600, m) : fmt::format("{} h", s / 3600);
  }
  const int64_t h = (s % 86400) / 3600;
  return h ? fmt::format("{} d {} h", s / 86400, h) : fmt::format("{} d", s / 86400);
}

}  // namespace tp
