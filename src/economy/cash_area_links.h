#pragma once
// What the pay-to-unlock areas and their tutorial steps ask of two parts that stand above them:
// the camera's temporary focus moves and the tutorial sequencer's pointer switch.
//
// The focus request goes to the scene's CameraFocusManager, which moves the camera and calls
// `onArrive` 0.5 s into the move (after any open panel has closed), so what the move reveals
// appears while the camera looks at it. A scene without a camera rig (tests, tools) has nothing to
// move: the arrival callback runs inside the call, so whatever the move reveals still shows.
// The pointer switch goes to the world's tutorial sequencer through its link (TutorialLink), which
// shows the current step's pointers and announces the change to the cashier.

#include <functional>

#include "core/tutorial_link.h"
#include "platform/scene/event.h"
#include "ui/camera_focus_manager.h"

namespace tp {

class CameraFocusLink {
 public:
  /// Moves the camera to `target` for `duration` seconds, starting `afterPanelDelay` seconds after
  /// open panels close, and calls `onArrive` once it is there (at once without a camera rig).
  static void SetTemporaryFocus(SceneObject* target, float duration, float afterPanelDelay,
                                const std::function<void()>& onArrive) {
    if (CameraFocusManager* f = CameraFocusManager::Instance())
      f->SetTemporaryFocus(target, onArrive, duration, afterPanelDelay);
    else if (onArrive)
      onArrive();
  }
};

class TutorialPointerLink {
 public:
  /// Shows or hides the tutorial pointers of the current step (the sequencer's PointerActivation).
  static void PointerActivation(bool Activate) { TutorialLink::PointerActivation(Activate); }
};

}  // namespace tp
