#pragma once
// Runs the game's binary the way a player's shell or a script would, and returns its exit code and
// what it printed (stdout, and stderr too unless asked not to).

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace tp::test {

struct RunResult {
  int code = -1;  ///< the exit status, or -1 when it did not exit normally
  std::string out;
};

inline RunResult runBinary(const std::string& binary, const std::string& args, bool withStderr = true) {
  const std::string cmd = binary + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

/// What the game has saved in `dataDir`, as `tidepool prefs dump` prints it: {key: {"type", "value"}}.
/// Null when the tool fails or prints something that is not JSON.
inline nlohmann::json savedStore(const std::string& binary, const std::filesystem::path& dataDir) {
  const RunResult r = runBinary(binary, "prefs dump --data-dir " + dataDir.string(), false);
  if (r.code != 0) return nullptr;
  nlohmann::json store = nlohmann::json::parse(r.out, nullptr, false);
  return store.is_discarded() ? nlohmann::json(nullptr) : store;
}

}  // namespace tp::test
