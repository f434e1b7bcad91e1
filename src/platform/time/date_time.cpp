#include "platform/time/date_time.h"

#include <cassert>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace tp {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Howard Hinnant's days_from_civil: exact for every int year, with no table and no loop,
// so elapsed-time maths never depends on the C library's idea of a time zone.
int64_t daysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month;
  int day;
};

Civil civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2), month, day};
}

// Reads exactly `count` ASCII digits at `pos`; no sign, no spaces.
std::optional<int> digits(std::string_view text, size_t pos, size_t count) {
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

int daysInMonth(int year, int month) {
  assert(month >= 1 && month <= 12);
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year)) return 29;
  return kDays[month - 1];
}

std::string LocalDateTime::toText() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
  // Positions in "YYYY-MM-DD HH:MM:SS".
  if (text.size() != 19) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
  const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  if (*mo < 1 || *mo > 12 || *d < 1 || *d > daysInMonth(*y, *mo)) return std::nullopt;
  if (*h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  return LocalDateTime{*y, *mo, *d, *h, *mi, *s};
}

int64_t LocalDateTime::toSeconds() const {
  return daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::fromSeconds(int64_t seconds) {
  // Floor division so that -1 is 23:59:59 of the day before, not a negative time of day.
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  const Civil c = civilFromDays(days);
  const int secOfDay = static_cast<int>(rest);
  return {static_cast<int>(c.year), c.month, c.day, secOfDay / 3600, secOfDay / 60 % 60, secOfDay % 60};
}

LocalDateTime LocalDateTime::plusSeconds(double seconds) const {
  // ~1e15 s keeps the year inside int and the sum inside int64_t.
  constexpr double kLimit = 1e15;
  assert(std::isfinite(seconds) && std::fabs(seconds) < kLimit && "plusSeconds: amount out of range");
  if (!std::isfinite(seconds) || std::fabs(seconds) >= kLimit) return *this;
  return fromSeconds(toSeconds() + static_cast<int64_t>(std::floor(seconds)));
}

LocalDateTime LocalDateTime::nowLocal() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_sec can read 60 during a leap second; the naive calendar has no such second.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
}

}  // namespace tp
