#pragma once
// WorkerActivator: a worker's station, the target of the pay-to-unlock area that hires the
// worker. The station and its worker are hidden until the area is paid; the moment it is, the
// station shows, and a second later its worker group (StationAnim) appears with a camera move to
// it — the worker's own onStart then begins its task loop. At every later scene load the paid area
// shows the station at once. The area owns whether the worker is hired (its save); the station
// saves nothing.

#include "core/i_spendable.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class WorkerActivator : public Component, public ISpendable {
 public:
  Ref<SceneObject> StationAnim;  ///< the station's worker group, shown once the worker is hired

  static constexpr float kActivateDelay = 1;  ///< seconds from the payment to the worker showing
  static constexpr float kFocusSeconds = 2;   ///< the camera's visit
  static constexpr float kFocusAfterPanels = 0.2f;

  static void describe(Schema<WorkerActivator>& s) {
    s.field("StationAnim", &WorkerActivator::StationAnim);
    s.method("Activate", &WorkerActivator::Activate);
  }

  // ---- ISpendable ----
  /// The station shows exactly when hired.
  void Unlock(bool Active) override;
  void JustUnlocked() override;

  /// The worker group appears and the camera visits it.
  void Activate();
};

}  // namespace tp
