#include "platform/device/device_module.h"

namespace tp {

void registerDeviceTypes(TypeRegistry&) {}

}  // namespace tp
