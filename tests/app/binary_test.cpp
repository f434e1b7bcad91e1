// The tidepool binary end to end: headless runs, the tools, exit codes and messages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

using Result = tp::test::RunResult;

Result run(const std::string& args, bool withStderr = true) {
  return tp::test::runBinary(TP_BINARY, args, withStderr);
}

// The path comes back without a folder behind it, so a test can tell what the program itself
// created there.
fs::path freshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("tp_e2e_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  return d;
}

const std::string kAssets = std::string(TP_FIXTURES_DIR) + "/app";

TEST(Binary, HeadlessFramesRunAndQuitThroughTheSavePath) {
  const fs::path data = freshDir("frames");
  Result r = run("--headless --frames 5 --assets " + kAssets + " --data-dir " + data.string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("scene 1 \"Tiny\" loaded"), std::string::npos) << r.out;
  // The folder did not exist before the run, so the store can only have been written by it.
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
  fs::remove_all(data);
}

TEST(Binary, PrefsToolsRoundTripAsJson) {
  const fs::path data = freshDir("prefs");
  const std::string dir = " --data-dir " + data.string();
  EXPECT_EQ(run("prefs set player_Level_ int 3" + dir).code, 0);
  EXPECT_EQ(run("prefs set Name string 'Sunny Bay'" + dir).code, 0);
  EXPECT_EQ(run("prefs set Speed float 1.5" + dir).code, 0);
  EXPECT_EQ(run("prefs set Gone int 1" + dir).code, 0);
  EXPECT_EQ(run("prefs delete Gone" + dir).code, 0);
  // A refused value must leave the old one alone: the dump below still expects the 3 stored before
  // this.
  Result bad = run("prefs set player_Level_ int three" + dir);
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.out.find("expected an integer"), std::string::npos) << bad.out;
  // 1e999 is written like an ordinary number but is too large for a double, so it has to be
  // refused along with the spelled-out inf and nan.
  for (const char* endless : {"inf", "1e999", "nan"}) {
    bad = run(std::string("prefs set PlayTime_Sec_ float ") + endless + dir);
    EXPECT_EQ(bad.code, 2) << endless;
    EXPECT_NE(bad.out.find("expected a finite number"), std::string::npos) << bad.out;
  }

  // Run directly with stderr dropped, so that only standard output is captured; a log line mixed
  // into it would break the JSON parse below.
  const std::string cmd = std::string(TP_BINARY) + " prefs dump" + dir + " 2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // pclose gives the wait status, which is 0 only when the command exited normally with code 0.
  ASSERT_EQ(pclose(p), 0);
  const auto json = nlohmann::json::parse(out);  // throws (and fails) if the output is not JSON
  // Compares the whole object, so a wrong type or an extra field fails as well as a wrong value.
  EXPECT_EQ(json["player_Level_"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
  EXPECT_EQ(json["Name"]["value"], "Sunny Bay");
  EXPECT_EQ(json["Speed"]["type"], "float");
  EXPECT_FALSE(json.contains("Gone"));
  fs::remove_all(data);
}

TEST(Binary, BadFilesAndArgumentsExitTwoNamingTheProblem) {
  const std::string broken = std::string(TP_FIXTURES_DIR) + "/app/broken/01_broken.json";
  Result check = run("scene check " + broken);
  EXPECT_EQ(check.code, 2);
  EXPECT_NE(check.out.find(broken), std::string::npos) << check.out;
  // The message must point into the file with a JSON path: the position of the first object,
  // counted from 0.
  EXPECT_NE(check.out.find("/objects/0/position"), std::string::npos) << check.out;
  EXPECT_EQ(run("scene check " + kAssets + "/scenes/01_tiny.json").code, 0);

  Result play = run("--headless --frames 1 --data-dir " + freshDir("broken").string() + " --assets " +
                    std::string(TP_FIXTURES_DIR) + "/app/broken_assets_missing");
  EXPECT_EQ(play.code, 2) << play.out;
  struct BadArgument {
    const char* args;
    const char* message;
  };
  // The messages are matched as fragments, so they may go on after the quoted part. The --dt cases
  // try both ends of the range, 0 being excluded and 1 too long, and the sim command must keep the
  // same upper limit as the game.
  for (const BadArgument& b : {
           BadArgument{"--frames -3 --headless",
                       "--frames: expected a number of frames: a whole number from 0"},
           BadArgument{"--frames abc --headless",
                       "--frames: expected a number of frames: a whole number from 0 to "
                       "2147483647, got \"abc\""},
           BadArgument{"--seed -5 --headless --frames 1", "--seed: expected a seed: a whole number from 0"},
           BadArgument{"--headless --frames 3 --dt 1",
                       "--dt: expected seconds per frame above 0 and at most 0.3333"},
           BadArgument{"--headless --frames 3 --dt 0", "--dt: expected seconds per frame above 0"},
           BadArgument{"sim --minutes 1 --dt 0.5",
                       "--dt: expected seconds per frame above 0 and at most 0.3333"},
       }) {
    Result r = run(b.args);
    EXPECT_EQ(r.code, 2) << b.args << "\n" << r.out;
    EXPECT_NE(r.out.find(b.message), std::string::npos) << b.args << "\n" << r.out;
  }
  EXPECT_EQ(run("--clock yesterday --headless --frames 1 --assets " + kAssets).code, 2);
  EXPECT_EQ(run("--help").code, 0);
  Result version = run("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_FALSE(version.out.empty());
}

TEST(Binary, ShippedAssetsAreSound) {
  // every scene, template and data file the game ships, checked with every type registered
  const std::string a = std::string(TP_SOURCE_DIR) + "/assets";
  Result r = run("scene check --assets " + a + " " + a + "/scenes/*.json " + a + "/templates/*.json " + a +
                 "/data/*.json");
  EXPECT_EQ(r.code, 0) << r.out;
}

// prefs dump only looks: a folder that does not exist is reported (exit 2) and not created, and a
// store it reads is left exactly as it was, its log included.
TEST(Binary, PrefsDumpChangesNothing) {
  // Neither this folder nor its parent exists, so creating either level would be a change; the
  // cleanup removes the parent to cover both.
  const fs::path missing = freshDir("dump_missing") / "not_there";
  Result r = run("prefs dump --data-dir " + missing.string());
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("there is no data folder " + missing.string()), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(missing)) << "a read-only tool created the folder";

  const fs::path data = freshDir("dump_fresh");
  // The other case: a folder that exists but holds no store is not an error, so the dump exits 0.
  fs::create_directories(data);
  r = run("prefs dump --data-dir " + data.string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(fs::is_empty(data)) << "no store, no lock, no log made by looking";
  fs::remove_all(missing.parent_path());
  fs::remove_all(data);
}

TEST(Binary, SecondInstanceOnTheSameDataFolderRefuses) {
  // The lock is the folder's tidepool.lock; where that is no file the games lock the folder itself.
  for (const bool lockIsAFolder : {false, true}) {
    SCOPED_TRACE(lockIsAFolder ? "tidepool.lock is a folder" : "tidepool.lock is a file");
    const fs::path data = freshDir(lockIsAFolder ? "twice_dir" : "twice");
    if (lockIsAFolder) fs::create_directories(data / "tidepool.lock");
    // Without --frames the first game does not end by itself; the later runs add --frames 1, so
    // they end even if they are wrongly let in.
    const std::string args = "--headless --assets " + kAssets + " --data-dir " + data.string();
    // the first one runs until it is stopped
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
      // The exec inside the shell command replaces the shell with the game, so the pid from fork
      // is the game's own and the SIGKILL below reaches it. With the shell in between, the game
      // could outlive the kill and keep the lock.
      execl("/bin/sh", "sh", "-c",
            (std::string("exec ") + TP_BINARY + " " + args + " >/dev/null 2>&1").c_str(),
            static_cast<char*>(nullptr));
      // Reached only if execl failed. _exit leaves the forked child at once, without running the
      // exit handlers it copied from the test process.
      _exit(127);
    }
    // wait until the first holds the folder's lock (testing it ourselves, so we never steal it)
    const fs::path lock = lockIsAFolder ? data : data / "tidepool.lock";
    bool held = false;
    // Up to 1000 tries with 20 ms between them, so the first game has about 20 seconds to start
    // and take the lock.
    for (int i = 0; i < 1000 && !held; ++i) {
      // Opened without O_CREAT, so the probe never makes the lock file itself; until the game has
      // created it, open fails and the loop tries again.
      const int fd =
          ::open(lock.c_str(), lockIsAFolder ? O_RDONLY | O_DIRECTORY | O_CLOEXEC : O_RDWR | O_CLOEXEC);
      if (fd >= 0) {
        // LOCK_NB returns at once instead of waiting. Getting the lock means the game does not
        // hold it yet, so it is released straight away for the game to take.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
          held = true;
        else
          ::flock(fd, LOCK_UN);
        ::close(fd);
      }
      if (!held) usleep(20000);
    }
    ASSERT_TRUE(held) << "the first game never took the lock";
    Result second = run(args + " --frames 1");
    EXPECT_EQ(second.code, 2) << second.out;
    EXPECT_NE(second.out.find("already running on the data folder " + data.string()), std::string::npos)
        << second.out;
    // A folder in the lock's place must also be explained in the log, besides the usual refusal.
    if (lockIsAFolder) {
      EXPECT_NE(second.out.find("is not a plain file, so it cannot serve as the lock"), std::string::npos)
          << second.out;
    }
    // the writing tools refuse too: the running game would never see the change and could undo it
    for (const char* tool : {"prefs set Gem int 99", "prefs delete Gem"}) {
      Result t = run(std::string(tool) + " --data-dir " + data.string());
      EXPECT_EQ(t.code, 2) << tool;
      EXPECT_NE(t.out.find("already running on the data folder"), std::string::npos) << t.out;
    }
    kill(first, SIGKILL);  // even a killed game gives the folder back
    int status = 0;
    // Waits until the killed process is really gone and reaps it; the lock is released only as the
    // process ends, so the next run could otherwise still be refused.
    waitpid(first, &status, 0);
    EXPECT_EQ(run(args + " --frames 1").code, 0);
    fs::remove_all(data);
  }
}

TEST(Binary, ScriptedInputFileErrorsNameTheEntry) {
  const fs::path file = fs::temp_directory_path() / "tp_e2e_input.json";
  FILE* f = fopen(file.c_str(), "w");
  // Entry 0 is valid and entry 1 has a key that does not exist, so the error must name /1/jump and
  // not just the file.
  fputs(R"([{"t": 0.1, "down": [10, 10]}, {"t": 0.2, "jump": true}])", f);
  fclose(f);
  // One frame ends well before the bad entry is due at 0.2 s, so the error has to come from
  // reading the file, not from playing it.
  Result r = run("--headless --frames 1 --assets " + kAssets + " --data-dir " + freshDir("input").string() +
                 " --input " + file.string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("/1/jump: unknown key"), std::string::npos) << r.out;
  fs::remove(file);
}

}  // namespace
