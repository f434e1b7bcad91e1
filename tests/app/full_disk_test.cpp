// A full disk, through the real binary: the game is started with a file-size limit of 0 (every
// write to a file fails, as on a full disk; tests run as root, so a read-only folder cannot be
// made with file modes). The game must keep running to the end, say once that progress cannot be
// saved (the scene change and the quit both try), leave the saved file exactly as it was and not
// mistake it for a damaged one, and exit 1: a run that lost its progress did not succeed. The next
// normal start finds the progress saved before.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

// Runs `args` through the shell with every file write refused; stdout and stderr together.
tp::test::RunResult runOnFullDisk(const std::string& args) {
  int out[2];
  if (::pipe(out) != 0) return {-1, "pipe failed"};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    std::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with EFBIG instead of killing
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    const std::string cmd = std::string(TP_BINARY) + " " + args;
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(FullDisk, TheGameRunsOnSaysSoOnceAndLeavesTheSaveAsItWas) {
  const fs::path data = fs::temp_directory_path() / ("tp_full_disk_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  const std::string game = "--headless --frames 600 --assets " TP_ASSETS_DIR + dir;
  ASSERT_EQ(tp::test::runBinary(TP_BINARY, game, true).code, 0);
  ASSERT_EQ(tp::test::runBinary(TP_BINARY, "prefs set Currency_Cash int 250" + dir, true).code, 0);
  const std::string before = bytesOf(data / "prefs.sqlite3");
  ASSERT_FALSE(before.empty());

  const tp::test::RunResult full = runOnFullDisk(game + " --progress");
  EXPECT_EQ(full.code, 1) << full.out;
  EXPECT_NE(full.out.find("final save failed"), std::string::npos) << full.out;
  EXPECT_NE(full.out.find("frame    600"), std::string::npos) << "ran to the last frame\n" << full.out;
  EXPECT_NE(full.out.find("scene 1 \"Sunny Bay\" loaded"), std::string::npos) << full.out;
  EXPECT_EQ(occurrences(full.out, "cannot use"), 1) << full.out;
  EXPECT_EQ(occurrences(full.out, "prefs: not saved"), 1)
      << "said once, though the scene change and the quit both save\n"
      << full.out;
  EXPECT_EQ(bytesOf(data / "prefs.sqlite3"), before) << "the saved file must not change";
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
        << "a full disk is not a damaged file: " << entry.path();

  const tp::test::RunResult again = tp::test::runBinary(TP_BINARY, game, true);
  ASSERT_EQ(again.code, 0) << again.out;
  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object());
  EXPECT_EQ(store["Currency_Cash"]["value"], 250) << store.dump(1);
  fs::remove_all(data);
}

}  // namespace
