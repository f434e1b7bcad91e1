#include "fuzz_service_loaders.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/assets.h"
#include "services/file_remote_config.h"
#include "services/stored_notification_service.h"

namespace tp::fuzz {
namespace {

namespace fs = std::filesystem;

void quiet() {
  static const bool once = [] {
    spdlog::set_level(spdlog::level::off);
    return true;
  }();
  (void)once;
}

// One file per process, written for every input and removed once read: the loader reads a real
// file, as in the game. In memory (/dev/shm) where there is one: on a disk-backed /tmp every input
// would be a disk write.
const fs::path& scratchFile() {
  static const fs::path p = [] {
    std::error_code ec;
    const fs::path dir = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return dir / ("tp_fuzz_remote_config_" + std::to_string(::getpid()) + ".json");
  }();
  return p;
}

}  // namespace

void loadRemoteConfigBytes(const uint8_t* data, size_t size) {
  quiet();
  const fs::path& file = scratchFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  FileRemoteConfig config(file, true);
  // an accepted file gives every key its value, exactly; a refused one gives none
  auto doc = Assets::readJsonFile(file, nullptr);
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (!config.Loaded()) {
    if (config.Count() != 0) __builtin_trap();
    return;
  }
  if (!doc || !doc->is_object() || config.Count() != doc->size()) __builtin_trap();
  for (const auto& [key, value] : doc->items()) {
    if (config.Find(key) != value.get<int64_t>()) __builtin_trap();
  }
}

void loadNotificationRecordBytes(const uint8_t* data, size_t size) {
  quiet();
  MemoryPrefStore store;
  Prefs::use(&store);
  store.setString(StoredNotificationService::kLegacyKey,
                  std::string(reinterpret_cast<const char*>(data), size));
  std::vector<ScheduledNotification> first;
  std::vector<NotificationChannel> channels;
  {
    StoredNotificationService service;
    first = service.list();  // reads the record (or logs it as damaged and starts empty)
    channels = service.channels();
    // a change writes the record back; what it writes must read back the same
    service.registerChannel("fuzz", "Fuzz", NotificationImportance::Low);
  }
  StoredNotificationService reread;
  const std::vector<ScheduledNotification> second = reread.list();
  if (second.size() != first.size() || reread.channels().size() < channels.size()) __builtin_trap();
  for (size_t i = 0; i < first.size(); ++i) {
    if (second[i].id != first[i].id || second[i].fireAt != first[i].fireAt) __builtin_trap();
  }
  Prefs::use(nullptr);
}

}  // namespace tp::fuzz
