// The game killed in the middle of a save must find the last completed save intact next time:
// a child process commits a large batch and is SIGKILLed part-way, at several points.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_support.h"

namespace tp {
namespace {

using test::RawDb;
using test::TempDir;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBaseKeys = 100;
constexpr int kBatchKeys = 200000;
constexpr int kBatchMark = 7;

std::string baseKey(int i) {
  return "base." + std::to_string(i);
}
std::string batchKey(int i) {
  return "batch." + std::to_string(i);
}

void writeBaseline(const fs::path& dir) {
  auto store = SqlitePrefStore::open(dir);
  for (int i = 0; i < kBaseKeys; ++i) {
    store->setInt(baseKey(i), i);
    store->setString(baseKey(i) + ".name", "fish " + std::to_string(i));
  }
  ASSERT_TRUE(store->save());
}

// Child: overwrites the baseline ints and adds the batch, all in one save(). Writes 's' to
// `out` just before save() and 'd' once it returned true.
[[noreturn]] void childSave(const fs::path& dir, int out) {
  auto store = SqlitePrefStore::open(dir);
  for (int i = 0; i < kBaseKeys; ++i) store->setInt(baseKey(i), i + kBatchMark * 1000);
  for (int i = 0; i < kBatchKeys; ++i) store->setInt(batchKey(i), kBatchMark);
  const char started = 's', done = 'd';
  if (write(out, &started, 1) != 1) _exit(2);
  const bool ok = store->save();
  if (ok && write(out, &done, 1) != 1) _exit(2);
  _exit(ok ? 0 : 1);
}

struct ChildRun {
  bool finished = false;       // the child reported save() done before it was killed
  Clock::duration saveTime{};  // from 's' to 'd', when it finished
};

// Forks a child that saves the batch; kills it `killAfter` after it starts saving (never, when
// empty).
ChildRun runChild(const fs::path& dir, std::optional<Clock::duration> killAfter) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    childSave(dir, fds[1]);
  }
  close(fds[1]);
  ChildRun run;
  char c = 0;
  EXPECT_EQ(read(fds[0], &c, 1), 1);
  EXPECT_EQ(c, 's');
  const auto started = Clock::now();
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.finished = read(fds[0], &c, 1) == 1 && c == 'd';
  run.saveTime = Clock::now() - started;
  close(fds[0]);
  if (!killAfter) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child save failed";
  }
  return run;
}

// The file holds either the whole batch or none of it, next to an intact baseline.
void expectBaselineWithAllOrNoneOfBatch(const fs::path& dir, bool mustHaveBatch) {
  {
    RawDb raw(dir / SqlitePrefStore::kFileName);
    EXPECT_EQ(raw.one("PRAGMA integrity_check"), "ok");
  }
  std::string message;
  auto store = SqlitePrefStore::open(dir, &message);
  EXPECT_EQ(message, "") << "a killed save must not look like a broken file";
  int batchPresent = 0;
  for (int i = 0; i < kBatchKeys; ++i) {
    if (store->hasKey(batchKey(i))) {
      ++batchPresent;
      if (store->getInt(batchKey(i)) != kBatchMark) ADD_FAILURE() << batchKey(i) << " has a wrong value";
    }
  }
  ASSERT_TRUE(batchPresent == 0 || batchPresent == kBatchKeys) << batchPresent << " of the batch survived";
  const bool committed = batchPresent == kBatchKeys;
  if (mustHaveBatch) {
    EXPECT_TRUE(committed) << "a save that returned true was lost";
  }
  for (int i = 0; i < kBaseKeys; ++i) {
    EXPECT_EQ(store->getInt(baseKey(i), -1), committed ? i + kBatchMark * 1000 : i) << baseKey(i);
    EXPECT_EQ(store->getString(baseKey(i) + ".name"), "fish " + std::to_string(i));
  }
}

TEST(SqlitePrefCrash, KilledMidSaveLeavesTheLastCompletedSaveIntact) {
  // How long a whole save takes here, so the kills below land inside one.
  Clock::duration fullSave;
  {
    TempDir dir;
    writeBaseline(dir.path());
    const ChildRun run = runChild(dir.path(), std::nullopt);
    ASSERT_TRUE(run.finished);
    fullSave = run.saveTime;
    expectBaselineWithAllOrNoneOfBatch(dir.path(), true);
  }

  std::mt19937 rng(std::random_device{}());
  int interrupted = 0;
  for (const double from : {0.0, 0.1, 0.25, 0.45, 0.7}) {
    const double fraction = std::uniform_real_distribution<double>(from, from + 0.1)(rng);
    const auto delay = std::chrono::duration_cast<Clock::duration>(fullSave * fraction);
    using Ms = std::chrono::duration<double, std::milli>;
    SCOPED_TRACE((testing::Message() << "killed " << Ms(delay).count() << " ms into a save of about "
                                     << Ms(fullSave).count() << " ms"));
    TempDir dir;
    writeBaseline(dir.path());
    const ChildRun run = runChild(dir.path(), delay);
    interrupted += !run.finished;
    expectBaselineWithAllOrNoneOfBatch(dir.path(), run.finished);
  }
  EXPECT_GT(interrupted, 0) << "no kill landed inside a save, so nothing was tested";
}

}  // namespace
}  // namespace tp
