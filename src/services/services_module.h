#pragma once
// The publisher services' entry points: the frame-loop system and the local back ends the app
// hands over at start-up.

#include <filesystem>
#include <string>

namespace tp {

class TypeRegistry;
class World;

/// The services' scene components: the local notification manager and the retention report.
void registerServicesTypes(TypeRegistry& r);

/// Adds the ServicesSystem (remote configuration start-up, advert outcomes). Idempotent.
void installServices(World& w);

struct LocalServicesOptions {
  std::filesystem::path dataDir;  ///< the data folder: analytics.jsonl and remote_config.json live here
  std::filesystem::path
      remoteConfigFile;           ///< --remote-config FILE; empty: dataDir/remote_config.json if present
  std::string adsMode = "watch";  ///< "watch", "close" or "none"
};

/// Hands the local back ends to Services: analytics appended to dataDir/analytics.jsonl, remote
/// values from the file, simulated adverts in the given mode, notifications kept in the store.
/// False, with a message naming the option and the choices, for an unknown ads mode.
bool useLocalServices(const LocalServicesOptions& options, std::string* error);

/// On quit: delivers buffered analytics.
void flushServices();

}  // namespace tp
