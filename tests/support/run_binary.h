#pragma once
// Runs the game's binary the way a player's shell or a script would, and returns its exit code and
// what it printed (stdout, and stderr too unless asked not to).

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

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

}  // namespace tp::test
