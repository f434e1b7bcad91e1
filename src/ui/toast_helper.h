#pragma once
// ToastHelper: lets scene data show a short message over the HUD ("Not enough cash!") from a
// button or a clip event: TryShow(message) queues a toast on the device.

#include <string>

#include "platform/device/device.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class ToastHelper : public Component {
 public:
  static void describe(Schema<ToastHelper>& s) { s.method("TryShow", &ToastHelper::TryShow); }
  void TryShow(std::string message) {
    if (!message.empty()) Device::showToast(std::move(message));
  }
};

}  // namespace tp
