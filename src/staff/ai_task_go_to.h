#pragma once
// AITask_GoTo: the walking part of the tasks that take a worker somewhere (to a fishing area, to
// its storage). A destination asks for one path on the nav mesh; the worker then steers its own
// body from corner to corner, slowing down within 1 m of a corner and passing on to the next
// within about 0.71 m. The navigation agent only plans: it never moves the worker (the rigid body
// and the Character own the position, so a swimming worker is never snapped onto the mesh).
//
// Distances to a corner are measured on the ground (x, z): the mesh lies at ground height while a
// swimming worker floats lower. A path that cannot be completed leaves the worker standing until
// its task changes; at the last corner it stops.

#include "platform/nav/nav_path.h"
#include "platform/scene/math.h"
#include "staff/ai_task.h"

namespace tp {

class AITask_GoTo : public AITask {
 public:
  Vec3 TargetPos{0};  ///< where the walk ends, world metres
  int PathIndex = 0;  ///< the corner walked to next
  NavPath Path;       ///< the planned corners and how far the plan got

  /// Squared metres: a corner this near (on the ground) counts as reached.
  static constexpr float kCornerReach = 0.5f;

  void InitiateTask(Character* Char, WorkerData* Data, NavAgent* NavAgent) override;
  /// Walks to `Pos`: its path is planned on the next UpdateTask.
  void SetDestination(Vec3 Pos);
  /// The walking step (plans first when a destination is waiting for its path).
  void UpdateTask() override;

  /// A destination is waiting for its path (the mesh was not there yet, or the worker stood off it).
  bool WaitingForPath() const { return planWanted_; }
  /// The planned walk is over: its last corner was reached, or the plan was only partial (the
  /// destination cannot be reached) or empty. False while a plan is still wanted.
  bool WalkEnded() const {
    return !planWanted_ &&
           (Path.status != NavPathStatus::Complete || PathIndex >= static_cast<int>(Path.corners.size()));
  }

 private:
  bool planWanted_ = false;  // "the agent is enabled": a path to TargetPos is to be planned
};

}  // namespace tp
