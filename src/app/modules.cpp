// Every engine and game module, registered and installed in one place.
#include "app/app_session.h"
#include "platform/scene/type_registry.h"

#include "core/core_module.h"
#include "core/publisher_link.h"
#include "customers/customers_module.h"
#include "economy/economy_module.h"
#include "fish/fish_module.h"
#include "items/carrier_module.h"
#include "items/items_module.h"
#include "platform/anim/anim_module.h"
#include "platform/audio/audio_module.h"
#include "platform/device/app_settings.h"
#include "platform/device/device.h"
#include "platform/device/device_module.h"
#include "platform/nav/nav_module.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_module.h"
#include "player/player_controller.h"
#include "player/player_module.h"
#include "sea/sea_module.h"
#include "services/services.h"
#include "services/services_module.h"
#include "staff/staff_module.h"
#include "ui/game_ui_module.h"
#include "worlds/worlds_module.h"

namespace tp {

void registerAllTypes() {
  TypeRegistry& r = TypeRegistry::global();
  registerPhysicsTypes(r);
  registerNavTypes(r);
  registerAnimTypes(r);
  registerRenderTypes(r);
  registerUiTypes(r);
  registerAudioTypes(r);
  registerDeviceTypes(r);
  registerCoreTypes(r);
  registerServicesTypes(r);
  registerGameUiTypes(r);
  registerFishTypes(r);
  registerCarrierTypes(r);
  registerItemsTypes(r);
  registerEconomyTypes(r);
  registerCustomersTypes(r);
  registerPlayerTypes(r);
  registerPlayerControllerTypes(r);
  registerStaffTypes(r);
  registerSeaTypes(r);
  registerWorldsTypes(r);
}

void installAllSystems(World& w, const RunOptions& options, const std::filesystem::path& dataDir) {
  installPhysics(w);
  NavSystemConfig nav;
  if (!dataDir.empty()) nav.cacheDir = (dataDir / "cache" / "nav").string();
  installNav(w, nav);
  installAnim(w);
  installRender(w);
  installUi(w);
  installAudio(w, !options.headless);
  installServices(w);
  // the app identifier and store page come from data/app.json; a missing file keeps the defaults
  loadAppSettings(w.assets());
  // a vibration shakes the camera a little in the window (and is only recorded headless)
  Device::setVibrateHandler([](int ms) {
    if (World* world = World::current())
      if (auto* render = world->system<RenderSystem>())
        render->shake(static_cast<float>(ms) / 1000.0f, 0.08f);
  });
}

bool startServices(const RunOptions& options, const std::filesystem::path& dataDir, std::string* error) {
  LocalServicesOptions o;
  o.dataDir = dataDir;
  o.remoteConfigFile = options.remoteConfig;
  o.adsMode = options.ads;
  // LevelLoad starts analytics as the game starts, through the shared model's link.
  PublisherLink::setAnalyticsStart([] { Services::analytics().Initialise(); });
  return useLocalServices(o, error);
}

void stopServices() {
  flushServices();
}

}  // namespace tp
