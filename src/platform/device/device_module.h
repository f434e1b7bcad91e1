#pragma once
// The device module's entry point. Device services are plain calls (Device::vibrate, ...), so
// there are no component types yet; the function exists so the game registers every module alike.

namespace tp {

class TypeRegistry;

void registerDeviceTypes(TypeRegistry& r);

}  // namespace tp
