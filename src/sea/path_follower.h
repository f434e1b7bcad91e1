#pragma once
// PathFollower: moves its object along a route (PathManager) at MoveSpeed metres of travelled
// distance per second, path after path, and turns it smoothly towards its direction of travel. The
// overshoot past a path's end carries into the next one. When the last path is done the object
// stands at its end, OnPathFinish runs once, and the follower has no current path until someone
// calls ResetData (an authored reaction naming ResetData on the follower sends it round again).
//
// It stands still until Move(true) (or StartMoving). A route entry that is missing is stepped
// over; without a route the object simply stays where it is. The follower owns the travelled
// distance; the paths own the geometry. Runs in tick, after the frame's physics.

#include "core/trigger_event.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "sea/path_manager.h"

namespace tp {

class PathFollower : public Component {
 public:
  // ---- authored ----
  float MoveSpeed = 5;          ///< metres of path per second while moving, >= 0
  float RotationLerpSpeed = 4;  ///< turning rate, an interpolation factor per second, >= 0
  int CurrentPathIndex = 0;     ///< where along the route it starts, >= 0
  bool StartMoving = false;     ///< Move(true) at onStart (scenery that sails by itself)
  Ref<PathManager> Route;       ///< the route; default the scene's PathManager::Instance()
  TriggerEvent OnPathFinish;    ///< authored reactions when the last path is done

  static void describe(Schema<PathFollower>& s) {
    s.field("MoveSpeed", &PathFollower::MoveSpeed)
        .min(0)
        .field("RotationLerpSpeed", &PathFollower::RotationLerpSpeed)
        .min(0)
        .field("CurrentPathIndex", &PathFollower::CurrentPathIndex)
        .min(0)
        .field("StartMoving", &PathFollower::StartMoving)
        .field("Route", &PathFollower::Route)
        .field("OnPathFinish", &PathFollower::OnPathFinish);
    s.method("Move", &PathFollower::Move).method("ResetData", &PathFollower::ResetData);
  }

  Event<> OnFinish;  ///< code's side of OnPathFinish, raised right after the authored reactions

  // ---- reads ----
  bool IsMoving() const { return CurrentMoveSpeed > 0; }
  float TraveledDistance() const { return TraveledDistance_; }
  Path* CurrentPath() const;
  const Quat& DesiredRot() const { return DesiredRot_; }

  // ---- operations ----
  /// MoveSpeed while `Move`, else 0: the object stops where it is and later resumes from there.
  void Move(bool Move);
  /// Runs OnPathFinish and OnFinish.
  void FinishedPath();
  /// Back to the route's first path at distance 0, no current path until the next tick finds it.
  void ResetData();

  void onEnable() override;
  void onStart() override;
  void tick() override;

 private:
  PathManager* route() const;
  // The first live path at or after CurrentPathIndex (stepping the index over missing entries).
  Path* findPath();

  float CurrentMoveSpeed = 0;
  float TraveledDistance_ = 0;
  Quat DesiredRot_{1, 0, 0, 0};
  Vec3 PrePos{0};
  Ref<Path> CurrentPath_;
};

}  // namespace tp
