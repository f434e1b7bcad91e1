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

StoreCopy::~StoreCopy() {
  store.reset();  // a copy: what it would still write is of no use
  std::error_code ec;
  if (!dir.empty()) fs::remove_all(dir, ec);
}

// A read-only look: the store and its log are copied into a private folder and opened there, so
// whatever the opening does (mending, putting a damaged file aside) happens to the copy only and
// the data folder stays exactly as it was.
std::unique_ptr<StoreCopy> openStoreCopy(const fs::path& dataDir, const char* tool, std::string* error) {
  const fs::path dir = resolveDataDir(dataDir);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    *error = fmt::format("{}: there is no data folder {}; nothing has been saved there", tool, dir.string());
    return nullptr;
  }
  auto out = std::make_unique<StoreCopy>();
  const fs::path copy = fs::temp_directory_path(ec) / fmt::format("tp_prefs_copy_{}", ::getpid());
  fs::remove_all(copy, ec);
  fs::create_directories(copy, ec);
  out->dir = copy;
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const fs::path from = dir / (std::string(SqlitePrefStore::kFileName) + suffix);
    std::error_code missing;
    if (!ec && fs::exists(fs::symlink_status(from, missing))) fs::copy_file(from, copy / from.filename(), ec);
  }
  if (ec) {
    *error = fmt::format("{}: cannot read the store in {}: {}", tool, dir.string(), ec.message());
    return nullptr;
  }
  std::string message;
  const auto previous = spdlog::default_logger()->level();
  spdlog::set_level(spdlog::level::off);  // what the opening logs is about the copy; said by the caller
  out->store = SqlitePrefStore::open(copy, &message);
  spdlog::set_level(previous);
  out->damaged = !out->store->isPersistent();
  for (const auto& e : fs::directory_iterator(copy, ec))
    out->damaged = out->damaged || e.path().filename().string().find(".corrupt-") != std::string::npos;
  // the copy's names are of no use to the reader: name the files in the data folder
  for (size_t at; (at = message.find(copy.string())) != std::string::npos;)
    message.replace(at, copy.string().size(), dir.string());
  out->notes = message;
  return out;
}

// Exit 2, saying what was found, for a missing folder or a store the game would have to mend or put
// aside; `look` still sees what could be read.
static int lookAtStoreCopy(const fs::path& dataDir, const char* tool,
                           const std::function<void(SqlitePrefStore&)>& look) {
  std::string error;
  auto copy = openStoreCopy(dataDir, tool, &error);
  if (!copy) {
    std::cerr << error << "\n";
    return 2;
  }
  if (!copy->notes.empty()) std::cerr << tool << ": " << copy->notes << "\n";
  int code = 0;
  if (copy->damaged) {
    std::cerr << fmt::format(
        "{}: the store in {} is damaged; nothing was changed there. The game will "
        "mend it or put it aside when it next starts.\n",
        tool, resolveDataDir(dataDir).string());
    code = 2;
  }
  look(*copy->store);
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
ToolLock::ToolLock(const fs::path& dataDir, const char* tool) {
  std::string error;
  fd_ = lockDataDir(resolveDataDir(dataDir), &error);
  if (fd_ == -1) std::cerr << tool << ": " << error << "\n";
}

ToolLock::~ToolLock() {
  if (fd_ >= 0) ::close(fd_);
}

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
