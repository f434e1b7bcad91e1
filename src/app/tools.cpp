#include "app/tools.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <iostream>

#include <unistd.h>

#include "app/app_session.h"
#include "platform/prefs/prefs_dump.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace tp {

namespace fs = std::filesystem;

static std::unique_ptr<SqlitePrefStore> openStore(const fs::path& dataDir) {
  std::string message;
  auto store = SqlitePrefStore::open(resolveDataDir(dataDir), &message);
  if (!message.empty()) spdlog::warn("{}", message);
  return store;
}

int prefsDump(const fs::path& dataDir) {
  auto store = openStore(dataDir);
  // a text value may hold bytes that are not UTF-8: print them replaced rather than fail
  std::cout << dumpPrefs(*store).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

// A change made while a game runs on the folder would be lost (the game never reads it and may
// write the key again), so the writing tools take the game's own lock first.
class ToolLock {
 public:
  ToolLock(const fs::path& dataDir, const char* tool) {
    std::string error;
    fd_ = lockDataDir(resolveDataDir(dataDir), &error);
    if (fd_ == -1) std::cerr << tool << ": " << error << "\n";
  }
  ~ToolLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool refused() const { return fd_ == -1; }

 private:
  int fd_ = -1;
};

int prefsSet(const fs::path& dataDir, const std::string& key, const std::string& type, const std::string& value) {
  if (key.empty()) {
    std::cerr << "prefs set: the key must not be empty\n";
    return 2;
  }
  const ToolLock lock(dataDir, "prefs set");
  if (lock.refused()) return 2;
  auto store = openStore(dataDir);
  if (type == "int") {
    int v = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || p != value.data() + value.size()) {
      std::cerr << fmt::format("prefs set {}: expected an integer, got \"{}\"\n", key, value);
      return 2;
    }
    store->setInt(key, v);
  } else if (type == "float") {
    char* end = nullptr;
    const float v = std::strtof(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !std::isfinite(v)) {
      std::cerr << fmt::format("prefs set {}: expected a finite number, got \"{}\"\n", key, value);
      return 2;
    }
    store->setFloat(key, v);
  } else if (type == "string") {
    store->setString(key, value);
  } else {
    std::cerr << fmt::format("prefs set {}: the type must be int, float or string, got \"{}\"\n", key, type);
    return 2;
  }
  if (!store->save()) {
    std::cerr << "prefs set: the store could not be written\n";
    return 1;
  }
  return 0;
}

int prefsDelete(const fs::path& dataDir, const std::string& key) {
  const ToolLock lock(dataDir, "prefs delete");
  if (lock.refused()) return 2;
  auto store = openStore(dataDir);
  store->deleteKey(key);
  if (!store->save()) {
    std::cerr << "prefs delete: the store could not be written\n";
    return 1;
  }
  return 0;
}

int sceneCheck(const std::vector<fs::path>& files, const fs::path& assetsDir) {
  registerAllTypes();
  WorldConfig config;
  config.assetsDir = resolveAssetsDir(assetsDir);
  World world(config);
  return runSceneCheck(world, files, std::cout, std::cerr);
}

}  // namespace tp
