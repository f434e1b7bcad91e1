#pragma once
// FileRemoteConfig: remote values read once at start-up from a JSON file of key -> integer,
// {"I_KOI_PRICE": 700, "I_IS_TIMER": 120}. The app names the file with --remote-config FILE, else
// uses remote_config.json in the data folder when there is one. The values can be read from the
// moment the file is loaded; the initialised flag and event come on the first frame after start-up
// (ServicesSystem), as they would from a networked service.
//
// A file that is missing gives no remote values (a named file that is missing says so). A file
// that is not JSON, not an object, or has a value that is not an integer is rejected as a whole with
// a message naming the file and the place: every value then falls back to its default.

#include <filesystem>

#include "services/memory_remote_config.h"

namespace tp {

class FileRemoteConfig final : public RemoteConfig {
 public:
  /// Reads `file`; `named` says the player asked for this file, so its absence is worth a warning.
  explicit FileRemoteConfig(const std::filesystem::path& file, bool named = false);

  std::optional<int64_t> Find(std::string_view key) const override { return values_.Find(key); }
  size_t Count() const { return values_.Count(); }
  /// The file was read and accepted.
  bool Loaded() const { return loaded_; }

 private:
  MemoryRemoteConfig values_;
  bool loaded_ = false;
};

}  // namespace tp
