#include "platform/device/device_module.h"

#include "platform/device/app_settings.h"
#include "platform/scene/assets.h"

namespace tp {

void registerDeviceTypes(TypeRegistry&) {
  // no component types yet; `scene check` checks the app settings file
  Assets::registerDataCheck("app", checkAppSettings);
}

}  // namespace tp
