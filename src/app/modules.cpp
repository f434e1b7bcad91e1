// The engine modules this build has, registered and installed in one place. A module that is not
// built yet simply is not listed (the build defines TP_WITH_<MODULE> for each one it links).
#include "app/app_session.h"
#include "platform/scene/type_registry.h"

#ifdef TP_WITH_PHYSICS
#include "platform/physics/physics_module.h"
#endif
#ifdef TP_WITH_NAV
#include "platform/nav/nav_module.h"
#include "platform/nav/nav_system.h"
#endif
#ifdef TP_WITH_ANIM
#include "platform/anim/anim_module.h"
#endif
#ifdef TP_WITH_RENDER
#include "platform/render/render_module.h"
#endif
#ifdef TP_WITH_UI
#include "platform/ui/ui_module.h"
#endif
#ifdef TP_WITH_AUDIO
#include "platform/audio/audio_module.h"
#endif
#ifdef TP_WITH_DEVICE
#include "platform/device/app_settings.h"
#include "platform/device/device.h"
#include "platform/device/device_module.h"
#endif
#if defined(TP_WITH_RENDER) && defined(TP_WITH_DEVICE)
#include "platform/render/render_system.h"
#endif
#ifdef TP_WITH_CORE
#include "core/core_module.h"
#endif
#ifdef TP_WITH_SERVICES
#include "core/publisher_link.h"
#include "services/services.h"
#include "services/services_module.h"
#endif
#ifdef TP_WITH_GAME_UI
#include "ui/game_ui_module.h"
#endif
#ifdef TP_WITH_FISH
#include "fish/fish_module.h"
#endif
#ifdef TP_WITH_ITEMS
#include "items/carrier_module.h"
#include "items/items_module.h"
#endif
#ifdef TP_WITH_ECONOMY
#include "economy/economy_module.h"
#endif
#ifdef TP_WITH_CUSTOMERS
#include "customers/customers_module.h"
#endif
#ifdef TP_WITH_PLAYER
#include "player/player_controller.h"
#include "player/player_module.h"
#endif

namespace tp {

void registerAllTypes() {
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::global();
#ifdef TP_WITH_PHYSICS
  registerPhysicsTypes(r);
#endif
#ifdef TP_WITH_NAV
  registerNavTypes(r);
#endif
#ifdef TP_WITH_ANIM
  registerAnimTypes(r);
#endif
#ifdef TP_WITH_RENDER
  registerRenderTypes(r);
#endif
#ifdef TP_WITH_UI
  registerUiTypes(r);
#endif
#ifdef TP_WITH_AUDIO
  registerAudioTypes(r);
#endif
#ifdef TP_WITH_DEVICE
  registerDeviceTypes(r);
#endif
#ifdef TP_WITH_CORE
  registerCoreTypes(r);
#endif
#ifdef TP_WITH_GAME_UI
  registerGameUiTypes(r);
#endif
#ifdef TP_WITH_FISH
  registerFishTypes(r);
#endif
#ifdef TP_WITH_ITEMS
  registerCarrierTypes(r);
  registerItemsTypes(r);
#endif
#ifdef TP_WITH_ECONOMY
  registerEconomyTypes(r);
#endif
#ifdef TP_WITH_CUSTOMERS
  registerCustomersTypes(r);
#endif
#ifdef TP_WITH_PLAYER
  registerPlayerTypes(r);
  registerPlayerControllerTypes(r);
#endif
}

void installAllSystems([[maybe_unused]] World& w, [[maybe_unused]] const RunOptions& options,
                       [[maybe_unused]] const std::filesystem::path& dataDir) {
#ifdef TP_WITH_PHYSICS
  installPhysics(w);
#endif
#ifdef TP_WITH_NAV
  NavSystemConfig nav;
  if (!dataDir.empty()) nav.cacheDir = (dataDir / "cache" / "nav").string();
  installNav(w, nav);
#endif
#ifdef TP_WITH_ANIM
  installAnim(w);
#endif
#ifdef TP_WITH_RENDER
  installRender(w);
#endif
#ifdef TP_WITH_UI
  installUi(w);
#endif
#ifdef TP_WITH_AUDIO
  installAudio(w, !options.headless);
#endif
#ifdef TP_WITH_SERVICES
  installServices(w);
#endif
#ifdef TP_WITH_DEVICE
  // the app identifier and store page come from data/app.json; a missing file keeps the defaults
  loadAppSettings(w.assets());
#endif
#if defined(TP_WITH_RENDER) && defined(TP_WITH_DEVICE)
  // a vibration shakes the camera a little in the window (and is only recorded headless)
  Device::setVibrateHandler([](int ms) {
    if (World* world = World::current())
      if (auto* render = world->system<RenderSystem>()) render->shake(static_cast<float>(ms) / 1000.0f, 0.08f);
  });
#endif
}

bool startServices([[maybe_unused]] const RunOptions& options, [[maybe_unused]] const std::filesystem::path& dataDir,
                   [[maybe_unused]] std::string* error) {
#ifdef TP_WITH_SERVICES
  LocalServicesOptions o;
  o.dataDir = dataDir;
  o.remoteConfigFile = options.remoteConfig;
  o.adsMode = options.ads;
  // LevelLoad starts analytics as the game starts, through the shared model's link.
  PublisherLink::setAnalyticsStart([] { Services::analytics().Initialise(); });
  return useLocalServices(o, error);
#else
  return true;
#endif
}

void stopServices() {
#ifdef TP_WITH_SERVICES
  flushServices();
#endif
}

}  // namespace tp
