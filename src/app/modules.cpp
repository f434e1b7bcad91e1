// The engine modules this build has, registered and installed in one place. A module that is not
// built yet simply is not listed (the build defines TP_WITH_<MODULE> for each one it links).
#include "app/app_session.h"
#include "platform/scene/type_registry.h"

#ifdef TP_WITH_PHYSICS
#include "platform/physics/physics_module.h"
#endif
#ifdef TP_WITH_NAV
#include "platform/nav/nav_module.h"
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
#include "platform/device/device_module.h"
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
}

void installAllSystems([[maybe_unused]] World& w, [[maybe_unused]] const RunOptions& options) {
#ifdef TP_WITH_PHYSICS
  installPhysics(w);
#endif
#ifdef TP_WITH_NAV
  installNav(w);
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
}

}  // namespace tp
