/*
 * Prepares the publisher services in separate steps: component types go to the registry,
 * ServicesSystem goes into a world, and the local back ends go into the process-wide slots.
 */
#include "services/services_module.h"

#include <memory>

#include <fmt/format.h>

#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "services/file_analytics.h"
#include "services/file_remote_config.h"
#include "services/local_notification_manager.h"
#include "services/retention_event.h"
#include "services/services.h"
#include "services/services_system.h"
#include "services/simulated_ads.h"
#include "services/stored_notification_service.h"

namespace tp {

void registerServicesTypes(TypeRegistry& r) {
  r.add<LocalNotificationManager>("LocalNotificationManager");
  r.add<RetentionEvent>("RetentionEvent");
}

void installServices(World& w) {
  // A second call for the same world leaves the existing system in place, so per-frame work is not
  // doubled.
  if (!w.system<ServicesSystem>()) w.addSystem<ServicesSystem>();
}

bool useLocalServices(const LocalServicesOptions& options, std::string* error) {
  const auto mode = adsModeFromName(options.adsMode);
  // The mode is checked before the slots are touched, so a bad name leaves the current services in
  // place.
  if (!mode) {
    if (error) *error = fmt::format("--ads \"{}\": expected watch, close or none", options.adsMode);
    return false;
  }
  Services::useAds(std::make_shared<SimulatedAds>(*mode));
  Services::useAnalytics(std::make_shared<FileAnalytics>(options.dataDir / "analytics.jsonl"));
  // An empty option selects the default path, whose absence then passes without a warning.
  const bool named = !options.remoteConfigFile.empty();
  Services::useRemoteConfig(std::make_shared<FileRemoteConfig>(
      named ? options.remoteConfigFile : options.dataDir / "remote_config.json", named));
  Services::useNotifications(std::make_shared<StoredNotificationService>());
  return true;
}

void flushServices() {
  Services::analytics().Flush();
}

}  // namespace tp
