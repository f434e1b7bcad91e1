#pragma once
// What the pay-to-unlock areas and their tutorial steps ask of two parts that are not in the game
// yet or stand above them: the camera's temporary focus moves and the tutorial sequencer's pointer
// switch.
//
// Stand-in until the camera's focus moves land. The focus request goes
// to CameraFocusManager (itself a stand-in that only logs and drops its callback); since no camera
// moves yet, the move "arrives" at once here — its arrival callback runs inside the call — so
// whatever the move reveals still shows. When the real focus moves land, pass `onArrive` through to
// CameraFocusManager and drop the direct call.
// The pointer switch goes to the world's tutorial sequencer through its link (TutorialLink), which
// shows the current step's pointers and announces the change to the cashier. Nobody plays a scripted
// camera animation yet, so OnAnimateEnd is never raised by the game.

#include <functional>

#include "core/camera_focus_manager.h"
#include "core/tutorial_link.h"
#include "platform/scene/event.h"

namespace tp {

class CameraFocusLink {
 public:
  /// Moves the camera to `target` for `duration` seconds, starting `afterPanelDelay` seconds after
  /// open panels close, and calls `onArrive` when it gets there (at once in this stand-in).
  static void SetTemporaryFocus(SceneObject* target, float duration, float afterPanelDelay,
                                const std::function<void()>& onArrive) {
    CameraFocusManager::SetTemporaryFocus(target, {}, duration, afterPanelDelay);
    if (onArrive) onArrive();
  }
  /// The end of the scripted camera animation (the intro fly-over). Subscribers remove themselves.
  static inline Event<> OnAnimateEnd;
};

class TutorialPointerLink {
 public:
  /// Shows or hides the tutorial pointers of the current step (the sequencer's PointerActivation).
  static void PointerActivation(bool Activate) { TutorialLink::PointerActivation(Activate); }
};

}  // namespace tp
