#pragma once
// CameraFocusManager: lends the camera to a world object for a few seconds (a new buyer, a VIP,
// an opened building). Stand-in until the camera's focus moves land: it keeps the call site and
// only logs the request at debug level; the camera stays on the player.

#include <functional>

namespace tp {

class SceneObject;

class CameraFocusManager {
 public:
  /// Would move the camera to `Target` for `FocusDuration` seconds, running `OnFocus` (may be
  /// empty) 0.5 s after the move starts; `AfterPanelDelay` seconds are kept after a panel closes.
  /// The stand-in only logs: the camera does not move and OnFocus is not run.
  static void SetTemporaryFocus(SceneObject* Target, std::function<void()> OnFocus, float FocusDuration,
                                float AfterPanelDelay);
};

}  // namespace tp
