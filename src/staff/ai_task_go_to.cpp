#include "staff/ai_task_go_to.h"

#include <algorithm>

#include "platform/nav/nav_agent.h"
#include "player/character.h"

namespace tp {

void AITask_GoTo::InitiateTask(Character* character, WorkerData* data, NavAgent* agent) {
  AITask::InitiateTask(character, data, agent);
  Path.clear();
  Path.corners.reserve(32);  // most paths have a handful of corners; planning then reuses this
}

void AITask_GoTo::SetDestination(Vec3 Pos) {
  TargetPos = Pos;
  planWanted_ = true;
  PathIndex = 0;
  Path.clear();
  if (Character* c = Char.get()) {
    c->SetCanMove(true, true);
    c->SetMove(true);
  }
}

void AITask_GoTo::UpdateTask() {
  Character* c = Char.get();
  if (!c) return;
  if (planWanted_) {
    const NavAgent* agent = NavAgent_.get();
    // no mesh yet, or the worker stands off it: the plan is tried again next frame
    if (agent && agent->calculatePath(TargetPos, Path) != NavPathStatus::Invalid) {
      PathIndex = 0;
      planWanted_ = false;
    }
  }
  if (Path.status != NavPathStatus::Complete || PathIndex >= static_cast<int>(Path.corners.size())) {
    c->SetMove(false);  // stand: nowhere (more) to walk
    return;
  }
  Vec3 d = Path.corners[static_cast<size_t>(PathIndex)] - c->object().position();
  d.y = 0;
  const float d2 = glm::dot(d, d);
  c->MoveInWorld(d, std::min(d2, 1.0f));
  if (d2 < kCornerReach) ++PathIndex;
}

}  // namespace tp
