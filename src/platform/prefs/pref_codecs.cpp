#include "platform/prefs/pref_codecs.h"

#include <array>
#include <cstdint>

#include <spdlog/spdlog.h>

#include "platform/scene/load_context.h"

namespace tp {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned char kIntArrayMarker = 0x01;
constexpr std::string_view kMarkerOnly = "AQ==";  // a well-formed empty array

// Character → 6-bit value, or -1 for anything outside the alphabet (including '=').
constexpr std::array<int8_t, 256> makeReverseTable() {
  std::array<int8_t, 256> table{};
  table.fill(-1);
  for (size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kReverse = makeReverseTable();

// A key of the wrong type is the game's own mix-up between versions, not the player's doing;
// it still must not stop the game, so it reads as absent too.
const std::string* storedText(const PrefStore& store, std::string_view key) {
  const PrefValue* v = store.find(key);
  return v ? std::get_if<std::string>(v) : nullptr;
}

}  // namespace

std::string encodeBase64(std::span<const unsigned char> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t n = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    const uint32_t n = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<unsigned char> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const size_t used = last ? 4 - padding : 4;  // characters carrying data in this group
    uint32_t n = 0;
    for (size_t j = 0; j < 4; ++j) {
      int v = 0;
      if (j < used) {
        v = kReverse[static_cast<unsigned char>(text[i + j])];
        if (v < 0) return std::nullopt;
      }
      n = n << 6 | static_cast<uint32_t>(v);
    }
    out.push_back(static_cast<unsigned char>(n >> 16));
    if (used >= 3) out.push_back(static_cast<unsigned char>(n >> 8));
    if (used == 4) out.push_back(static_cast<unsigned char>(n));
    // Bits that padding leaves unused must be zero, so every byte string has one spelling.
    if ((used == 2 && (n & 0xFFFF) != 0) || (used == 3 && (n & 0xFF) != 0)) return std::nullopt;
  }
  return out;
}

std::string encodeIntArray(std::span<const int> values) {
  // Always the marker, so an empty array is "AQ==" like any other: the saved form has one shape.
  std::vector<unsigned char> bytes;
  bytes.reserve(1 + 4 * values.size());
  bytes.push_back(kIntArrayMarker);
  for (const int value : values) {
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(u >> shift));
  }
  return encodeBase64(bytes);
}

std::vector<int> decodeIntArray(std::string_view text) {
  const std::optional<std::vector<unsigned char>> bytes = decodeBase64(text);
  if (!bytes || bytes->empty() || (*bytes)[0] != kIntArrayMarker || (bytes->size() - 1) % 4 != 0) return {};
  std::vector<int> values;
  values.reserve((bytes->size() - 1) / 4);
  for (size_t i = 1; i < bytes->size(); i += 4) {
    uint32_t u = 0;
    for (size_t b = 0; b < 4; ++b) u |= uint32_t{(*bytes)[i + b]} << (8 * b);
    values.push_back(static_cast<int>(u));
  }
  return values;
}

namespace {

bool isBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The bytes of the longest readable start of `text`: its alphabet characters up to the first other
// one, a last group of 2 or 3 characters padded, a lone last character dropped. `clean` tells
// whether the text was sound Base64 (the rest nothing but the right padding).
std::vector<unsigned char> base64Prefix(std::string_view text, bool& clean) {
  size_t n = 0;
  while (n < text.size() && isBase64Char(text[n])) ++n;
  const size_t rem = n % 4;
  const std::string_view rest = text.substr(n);
  const size_t padding = rem == 0 ? 0 : 4 - rem;
  clean = rem != 1 && rest.size() == padding && rest.find_first_not_of('=') == std::string_view::npos;
  std::string readable(text.substr(0, n - (rem == 1 ? 1 : 0)));
  if (rem >= 2) readable.append(4 - rem, '=');
  // Unused low bits of a padded group may be set in a damaged text: clear them so the strict
  // decoder takes the bytes they do hold.
  if (rem >= 2) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t last = readable.size() - (4 - rem) - 1;
    const size_t index = kAlphabet.find(readable[last]);
    const size_t keepMask = rem == 2 ? 0x30 : 0x3C;
    if (index != std::string_view::npos && (index & ~keepMask) != 0) {
      clean = false;
      readable[last] = kAlphabet[index & keepMask];
    }
  }
  std::optional<std::vector<unsigned char>> bytes = decodeBase64(readable);
  if (!bytes) {
    clean = false;
    return {};
  }
  return std::move(*bytes);
}

}  // namespace

IntArrayPrefix decodeIntArrayPrefix(std::string_view text) {
  IntArrayPrefix out;
  if (text.empty()) return out;
  bool clean = true;
  const std::vector<unsigned char> bytes = base64Prefix(text, clean);
  std::vector<std::string> faults;
  if (!clean) faults.emplace_back("not Base64 after its first " + std::to_string(bytes.size()) + " bytes");
  if (bytes.empty()) {
    if (faults.empty()) faults.emplace_back("no bytes");
  } else {
    if (bytes[0] != kIntArrayMarker)
      faults.emplace_back("marker byte " + std::to_string(bytes[0]) + " instead of 1");
    if ((bytes.size() - 1) % 4 != 0)
      faults.emplace_back(std::to_string(bytes.size() - 1) + " bytes after the marker, not a multiple of 4");
    for (size_t i = 1; i + 4 <= bytes.size(); i += 4) {
      uint32_t u = 0;
      for (size_t b = 0; b < 4; ++b) u |= uint32_t{bytes[i + b]} << (8 * b);
      out.values.push_back(static_cast<int>(u));
    }
  }
  for (const std::string& f : faults) out.fault += (out.fault.empty() ? "" : "; ") + f;
  return out;
}

bool getBool(const PrefStore& store, std::string_view key, bool def) {
  return store.getInt(key, def ? 1 : 0) != 0;
}

void setBool(PrefStore& store, std::string_view key, bool value) {
  store.setInt(key, value ? 1 : 0);
}

std::vector<int> getIntArray(const PrefStore& store, std::string_view key) {
  const std::string* text = storedText(store, key);
  if (!text || text->empty()) return {};
  std::vector<int> values = decodeIntArray(*text);
  if (values.empty() && *text != kMarkerOnly) {
    spdlog::warn(
        "prefs: key '{}' holds \"{}\", which is not an int array (Base64 of 0x01 and 4 bytes per "
        "value); reading it as empty. Delete the key or write it again to fix.",
        printable(key, 100), printable(*text, 60));
  }
  return values;
}

void setIntArray(PrefStore& store, std::string_view key, std::span<const int> values) {
  store.setString(key, encodeIntArray(values));
}

std::optional<LocalDateTime> getDateTime(const PrefStore& store, std::string_view key) {
  const std::string* text = storedText(store, key);
  if (!text) return std::nullopt;
  std::optional<LocalDateTime> value = LocalDateTime::parse(*text);
  if (!value) {
    spdlog::warn(
        "prefs: key '{}' holds \"{}\", which is not a date-time of the form YYYY-MM-DD HH:MM:SS; "
        "treating it as absent. Delete the key or write it again to fix.",
        printable(key, 100), printable(*text, 60));
  }
  return value;
}

void setDateTime(PrefStore& store, std::string_view key, const LocalDateTime& value) {
  store.setString(key, value.toText());
}

}  // namespace tp
