#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test is done: tests never write into a player's real folders.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tp::test {

class TempDir {
 public:
  /// `prefix` names the folder ("tp-prefs" -> /tmp/tp-prefs-XXXXXX), to tell tests' leftovers apart.
  explicit TempDir(const std::string& prefix = "tp-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tp::test
