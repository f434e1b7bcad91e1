#pragma once
// CameraController: the camera rig's follow. Every physics step the rig moves towards its target's
// position plus StartOffset (plus five times the look-ahead direction when one is set, the ship's
// velocity at sea) with critically damped smoothing over FollowSpeed seconds. The target's
// transform owns where the camera goes; this owns the offset and the smoothing state. The camera
// itself is a child of the rig: the intro (CameraAnimManager) moves only the child.
//
// The goal is kept inside the authored bounds (x and z of the rig), so the view never leaves the
// world and shows the empty sky beyond it, whatever is followed. One per scene (class-wide
// Instance, set at onCreate).

#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CameraController : public Component {
 public:
  // ---- authored ----
  float FollowSpeed = 0.25f;  ///< seconds the follow takes to close most of a gap; 0 snaps
  bool KeepInBounds = false;  ///< clamp the rig's goal to BoundsMin..BoundsMax (x and z)
  Vec3 BoundsMin{0};          ///< metres, world; y is ignored
  Vec3 BoundsMax{0};

  // ---- run-time ----
  Ref<SceneObject> Target;              ///< what is followed; nothing moves without one
  std::function<Vec3()> TargetMoveDir;  ///< look-ahead direction; may be empty
  Vec3 StartOffset{0};                  ///< rig position minus target position
  Vec3 Velocity{0};                     ///< smoothing state, metres per second

  static void describe(Schema<CameraController>& s) {
    s.order(-450);  // publishes Instance before the focus manager and the intro look for it
    s.field("FollowSpeed", &CameraController::FollowSpeed)
        .between(0, 10)
        .field("KeepInBounds", &CameraController::KeepInBounds)
        .field("BoundsMin", &CameraController::BoundsMin)
        .field("BoundsMax", &CameraController::BoundsMax);
  }

  static CameraController* Instance() { return instance_.get(); }

  /// Follows `target` with the look-ahead `forwardV` (may be empty); with `calculateOffset`,
  /// StartOffset becomes the rig's position minus the target's.
  void SetTarget(SceneObject* target, bool calculateOffset, std::function<Vec3()> forwardV);
  /// Where the rig is heading now (the target's position plus the offset and look-ahead, kept in
  /// bounds); the rig's own position without a target.
  Vec3 Goal() const;
  /// Puts the rig on its goal at once and stops it (a scene start: no swoop in from afar).
  void Snap();
  /// One smoothing step of `dt` seconds from `position` towards `goal`; updates `velocity`.
  static Vec3 SmoothDamp(const Vec3& position, const Vec3& goal, Vec3& velocity, float smoothTime, float dt);

  void onCreate() override;
  void onDestroy() override;
  void fixedTick() override;

 private:
  static inline Ref<CameraController> instance_;
};

}  // namespace tp
