// Pref codecs: how values richer than int/float/string are written into a PrefStore, so every
// part of the game stores a bool, a list of ids or a timestamp the same way. The store owns
// the stored text; these functions only translate.
//
// - bool: int 1 or 0 (any other non-zero int reads as true).
// - int array: Base64 text (standard alphabet, '=' padding) of a marker byte 0x01 followed by
//   each value as 4 bytes, least significant first. {2, 14} is "AQIAAAAOAAAA". An empty array
//   is written "AQ==" (the marker alone); "" and an absent key also read as empty.
// - date-time: text "YYYY-MM-DD HH:MM:SS" on the player's local clock.
// Stored data that cannot be read is treated as absent, with a warning naming the key.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "platform/time/date_time.h"

namespace tp {

std::string encodeBase64(std::span<const unsigned char> bytes);
// Strict: length a multiple of 4, only the standard alphabet, '=' only as final padding,
// unused trailing bits zero. Anything else gives nullopt.
std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text);

std::string encodeIntArray(std::span<const int> values);
// Empty for "", for bad Base64, a marker other than 0x01, or a length that is not 1 + 4n bytes.
std::vector<int> decodeIntArray(std::string_view text);

/// What a damaged int array still holds: the values up to the first fault, and the fault in words
/// ("" when the text was a sound array). For values worth keeping even when part of their text is
/// spoilt, such as the legendary collection.
struct IntArrayPrefix {
  std::vector<int> values;
  std::string fault;
};
// Lenient: Base64 is read up to its first character outside the alphabet (a trailing 2 or 3
// characters still give their bytes), a marker other than 0x01 is reported but the values after it
// are still read, and a tail shorter than 4 bytes is dropped. Nothing in `text` makes it throw.
IntArrayPrefix decodeIntArrayPrefix(std::string_view text);

bool getBool(const PrefStore& store, std::string_view key, bool def = false);
void setBool(PrefStore& store, std::string_view key, bool value);

// Absent → empty. A key that holds something unreadable also reads empty, with a warning.
std::vector<int> getIntArray(const PrefStore& store, std::string_view key);
void setIntArray(PrefStore& store, std::string_view key, std::span<const int> values);

// Absent or unreadable → nullopt (unreadable also logs a warning).
std::optional<LocalDateTime> getDateTime(const PrefStore& store, std::string_view key);
void setDateTime(PrefStore& store, std::string_view key, const LocalDateTime& value);

}  // namespace tp
