// LocalDateTime: a naive calendar date and wall-clock time, as the player's clock shows it.
// Timers store one of these when the game stops and subtract it from nowLocal() at the next
// start to pay out the time the aquarium ran unattended. The system clock owns "now"; this
// type only does calendar arithmetic (proleptic Gregorian, no time zones, no leap seconds).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tp {

struct LocalDateTime {
  int year = 1970;  // 0000..9999 for the text form; arithmetic works beyond that
  int month = 1;    // 1..12
  int day = 1;      // 1..days in that month
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..59

  // "YYYY-MM-DD HH:MM:SS", zero-padded. The one text form the game writes.
  std::string toText() const;

  // Strict reading of exactly "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DDTHH:MM:SS" (the form typed on
  // the command line). Every field is range-checked, days per month and leap years included;
  // anything else (extra spaces, signs, a 13th month, 30 February) gives nullopt.
  static std::optional<LocalDateTime> parse(std::string_view text);

  // Seconds since 1970-01-01 00:00:00 on the same naive calendar (negative before it).
  // Differences of two values are elapsed wall-clock seconds, ignoring daylight-saving jumps.
  int64_t toSeconds() const;
  static LocalDateTime fromSeconds(int64_t seconds);

  // This moment moved by `seconds`, rounded down to a whole second (-0.5 moves back one).
  // The amount must be finite and within about ±30 million years.
  LocalDateTime plusSeconds(double seconds) const;

  // The system clock read in the system's local time zone.
  static LocalDateTime nowLocal();

  // Field order above is most significant first, so member-wise order is time order
  // for valid values.
  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

// Days in `month` (1..12) of `year` on the Gregorian calendar.
int daysInMonth(int year, int month);

}  // namespace tp
