/*
 * Logs a focus request and returns at once; the callback is dropped, so no caller may wait on
 * OnFocus to carry on.
 */
#include "core/camera_focus_manager.h"

#include <spdlog/spdlog.h>

#include "platform/scene/scene_object.h"

namespace tp {

void CameraFocusManager::SetTemporaryFocus(SceneObject* Target, std::function<void()> /*OnFocus*/,
                                           float FocusDuration, float AfterPanelDelay) {
  // A null Target is accepted and logged as "nothing".
  spdlog::debug(
      "camera focus on '{}' for {} s (after-panel delay {} s) asked; the camera stays on the player",
      Target ? Target->name() : std::string("nothing"), FocusDuration, AfterPanelDelay);
}

}  // namespace tp
