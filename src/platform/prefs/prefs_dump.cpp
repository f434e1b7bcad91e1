/*
 * One pass over the store builds a JSON object with an entry per key, and floatJson turns each
 * float into a number or a word.
 */
#include "platform/prefs/prefs_dump.h"

#include <charconv>
#include <cmath>

namespace tp {
namespace {

// The double whose shortest decimal form is the float's shortest form, so 0.8f dumps as 0.8.
nlohmann::json floatJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  char buf[32];
  // Without a precision argument to_chars writes the fewest digits that read back as the same
  // float; parsing them as a double gives 0.1 for 0.1f.
  const auto written = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, written.ptr, d);
  return d;
}

}  // namespace

nlohmann::json dumpPrefs(const PrefStore& store) {
  nlohmann::json out = nlohmann::json::object();
  store.forEach([&](std::string_view key, const PrefValue& value) {
    nlohmann::json entry = {{"type", prefTypeName(prefTypeOf(value))}};
    if (const int64_t* i = std::get_if<int64_t>(&value)) {
      entry["value"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      entry["value"] = floatJson(*f);
    } else {
      entry["value"] = std::get<std::string>(value);
    }
    out[std::string(key)] = std::move(entry);
  });
  return out;
}

}  // namespace tp
