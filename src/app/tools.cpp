#include "app/tools.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <iostream>

#include <unistd.h>

#include "app/app_session.h"
#include "platform/prefs/prefs_dump.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "services/stored_notification_service.h"

namespace tp {

namespace fs = std::filesystem;

static std::unique_ptr<SqlitePrefStore> openStore(const fs::path& dataDir) {
  std::string message;
  auto store = SqlitePrefStore::open(resolveDataDir(dataDir), &message);
  if (!message.empty()) spdlog::warn("{}", message);
  return store;
}

// A read-only look: the store and its log are copied into a private folder and opened there, so
// whatever the opening does (mending, putting a damaged file aside) happens to the copy only and
// the data folder stays exactly as it was. Exit 2, saying what was found, for a missing folder or
// a store the game would have to mend or put aside; `look` still sees what could be read.
static int lookAtStoreCopy(const fs::path& dataDir, std::string_view tool,
                           const std::function<void(SqlitePrefStore&)>& look) {
  const fs::path dir = resolveDataDir(dataDir);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    std::cerr << fmt::format("{}: there is no data folder {}; nothing has been saved there\n", tool,
                             dir.string());
    return 2;
  }
  const fs::path copy = fs::temp_directory_path(ec) / fmt::format("tp_prefs_dump_{}", ::getpid());
  fs::remove_all(copy, ec);
  fs::create_directories(copy, ec);
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const fs::path from = dir / (std::string(SqlitePrefStore::kFileName) + suffix);
    std::error_code missing;
    if (!ec && fs::exists(fs::symlink_status(from, missing))) fs::copy_file(from, copy / from.filename(), ec);
  }
  if (ec) {
    std::cerr << fmt::format("{}: cannot read the store in {}: {}\n", tool, dir.string(), ec.message());
    fs::remove_all(copy, ec);
    return 2;
  }
  std::string message;
  int code = 0;
  {
    const auto previous = spdlog::default_logger()->level();
    spdlog::set_level(spdlog::level::off);  // what the opening logs is about the copy; said below instead
    auto store = SqlitePrefStore::open(copy, &message);
    bool damaged = !store->isPersistent();
    for (const auto& e : fs::directory_iterator(copy, ec))
      damaged = damaged || e.path().filename().string().find(".corrupt-") != std::string::npos;
    if (!message.empty()) {
      // the copy's names are of no use to the reader: name the files in the data folder
      std::string said = message;
      for (size_t at; (at = said.find(copy.string())) != std::string::npos;)
        said.replace(at, copy.string().size(), dir.string());
      std::cerr << tool << ": " << said << "\n";
    }
    if (damaged) {
      std::cerr << fmt::format(
          "{}: the store in {} is damaged; nothing was changed there. The game will "
          "mend it or put it aside when it next starts.\n",
          tool, dir.string());
      code = 2;
    }
    look(*store);
    store.reset();  // a copy: what it would still write is of no use
    spdlog::set_level(previous);
  }
  fs::remove_all(copy, ec);
  return code;
}

int prefsDump(const fs::path& dataDir) {
  return lookAtStoreCopy(dataDir, "prefs dump", [](SqlitePrefStore& store) {
    // a text value may hold bytes that are not UTF-8: print them replaced rather than fail
    std::cout << dumpPrefs(store).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  });
}

int notificationsList(const fs::path& dataDir) {
  return lookAtStoreCopy(dataDir, "notifications list", [](SqlitePrefStore& store) {
    PrefStore* previous = &Prefs::current();
    Prefs::use(&store);
    const StoredNotificationService service;
    for (const NotificationChannel& c : service.channels())
      std::cout << fmt::format("channel {} \"{}\"\n", printable(c.id, 200), printable(c.name, 200));
    const auto scheduled = service.list();
    if (scheduled.empty()) std::cout << "nothing scheduled\n";
    for (const ScheduledNotification& n : scheduled)
      std::cout << fmt::format("{}  #{}  {}: {}  [{}]\n", n.fireAt.toText(), n.id, printable(n.title, 200),
                               printable(n.text, 300), printable(n.channel, 200));
    Prefs::use(previous);
  });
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

int prefsSet(const fs::path& dataDir, const std::string& key, const std::string& type,
             const std::string& value) {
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
