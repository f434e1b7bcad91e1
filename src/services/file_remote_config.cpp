/*
 * The constructor makes one pass, in which the file must exist, parse, hold an object and have
 * every entry accepted; a failure at one of these steps returns early with values_ empty and
 * loaded_ false, so lookups find nothing.
 */
#include "services/file_remote_config.h"

#include <limits>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/scene/assets.h"
#include "platform/scene/load_context.h"

namespace tp {

FileRemoteConfig::FileRemoteConfig(const std::filesystem::path& file, bool named) {
  std::error_code ec;
  // With the error code given, a path that cannot be examined counts as missing instead of
  // throwing.
  if (!std::filesystem::exists(file, ec)) {
    if (named)
      spdlog::warn(
          "{}: remote config file not found; every tunable keeps its default. Check the --remote-config path",
          printable(file.string(), 400));
    return;
  }
  std::string error;
  auto doc = Assets::readJsonFile(file, &error);
  if (!doc) {
    spdlog::error(
        "{}; remote config ignored, every tunable keeps its default. Fix the JSON or delete the file", error);
    return;
  }
  if (!doc->is_object()) {
    spdlog::error(
        "{}: /: expected an object of key -> integer, e.g. {{\"I_KOI_PRICE\": 700}}; remote config ignored, "
        "every tunable keeps its default",
        printable(file.string(), 400));
    return;
  }
  // Filled aside and moved in last, so a bad entry after good ones leaves nothing behind.
  MemoryRemoteConfig values;
  for (const auto& [key, value] : doc->items()) {
    // Without the range test, 9223372036854775808 would be stored as a negative number; 700.0
    // fails because it is not an integer type.
    const bool fits = value.is_number_integer() &&
                      (!value.is_number_unsigned() ||
                       value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
    if (!fits) {
      spdlog::error(
          "{}: /{}: expected a whole number (64-bit), got {}; remote config ignored, every tunable keeps its "
          "default. Fix the value or remove the key",
          printable(file.string(), 400), printable(key, 100), describeJson(value));
      return;
    }
    values.Set(key, value.get<int64_t>());
  }
  values_ = std::move(values);
  loaded_ = true;
  spdlog::info("{}: {} remote values", printable(file.string(), 400), values_.Count());
}

}  // namespace tp
