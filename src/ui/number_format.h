#pragma once
// How the game writes amounts and waits for a player to read at a glance: money on the HUD, the
// pads' prices, panels and pop-ups. Short form: whole numbers up to 9,999 with thousands commas,
// then three significant digits and a suffix, 12.3K · 4.56M · 7.89B · 1.23T. Digits are cut, never
// rounded up, so a purse never reads as more than it holds. With the player's "full digits" setting
// every amount is written out in full with commas (1,234,567).
//
// The setting's truth is the global key "FullDigits" (int 1/0, default 0); NumberFormat caches it
// so that drawing never reads the store (load() at start, set() from the settings menu). A
// change is announced on OnChange, and every label that shows an amount writes it again at once.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/event.h"

namespace tp {

struct NumberFormat {
  static constexpr std::string_view FullDigitsKey = "FullDigits";
  /// Every amount in full digits instead of the short form.
  static bool fullDigits() { return fullDigits_; }
  /// Reads "FullDigits" from the store.
  static void load();
  /// Sets and stores "FullDigits"; a change raises OnChange.
  static void setFullDigits(bool full);
  /// Raised after the form changed: labels showing an amount rewrite it.
  static inline Event<> OnChange;

 private:
  static inline bool fullDigits_ = false;
};

/// `n` in the player's chosen form (short unless "full digits" is on).
std::string formatAmount(int64_t n);
/// `n` short (`full` false: 999 · 1,234 · 12.3K · 456K · 4.56M) or in full digits with commas.
std::string formatAmount(int64_t n, bool full);

/// A wait in whole seconds as a player reads it: "45 s", "1 m 20 s", "2 h 5 m", "3 d 4 h"; at
/// least "1 s" (a wait shorter than a second still is one). Negative or non-finite: "".
std::string formatWait(double seconds);

}  // namespace tp
