#pragma once
// A headless game the autopilot plays, on a fresh data folder of its own that goes with it: what
// the game benchmarks that need the whole session (the autosave, the busiest Sunny Bay) start from.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_session.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace tp::bench {

struct AutoplaySession {
  std::filesystem::path dir;
  std::unique_ptr<AppSession> session;

  /// Starts the game with `seed` (a benchmark that cannot start its game aborts, saying why).
  explicit AutoplaySession(uint64_t seed, std::string logLevel = "")
      : AutoplaySession([&] {
          RunOptions o;
          o.autoplay = true;
          o.seed = seed;
          if (!logLevel.empty()) o.logLevel = std::move(logLevel);
          return o;
        }()) {}
  /// Starts a headless game with `o` (its data folder and assets are set here), on the save that
  /// `prepare`, when given, writes into the fresh data folder first (a player further on).
  explicit AutoplaySession(RunOptions o, const std::function<void(PrefStore&)>& prepare = {}) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tidepool-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    if (prepare) {
      std::unique_ptr<SqlitePrefStore> store = SqlitePrefStore::open(dir);
      prepare(*store);
      if (!store->save()) {
        std::fprintf(stderr, "benchmark game: the prepared save in %s was not written\n", dir.c_str());
        std::abort();
      }
    }
    o.headless = true;
    o.dataDir = dir;
    o.assetsDir = TP_ASSETS_DIR;
    session = std::make_unique<AppSession>(o);
    std::string error;
    if (!session->start(&error)) {
      std::fprintf(stderr, "benchmark game: %s\n", error.c_str());
      std::abort();
    }
  }
  ~AutoplaySession() {
    session->quit();
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace tp::bench
