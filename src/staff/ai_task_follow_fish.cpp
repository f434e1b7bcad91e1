/*
 * Steers the worker towards the hooked fish, taking a new direction from both positions every
 * frame. It applies only while the worker is in the tank and has a hook target.
 */
#include "staff/ai_task_follow_fish.h"

#include <algorithm>

#include "core/i_hookable.h"
#include "platform/scene/scene_object.h"
#include "player/character.h"
#include "staff/worker_data.h"

namespace tp {

bool AITask_FollowFish::HasCondition() {
  const WorkerData* d = Data.get();
  return d && d->IsInTank && d->HookTarget.get();
}

void AITask_FollowFish::StartTask() {
  if (Character* c = Char.get()) c->SetCanMove(true, true);
}

void AITask_FollowFish::UpdateTask() {
  Character* c = Char.get();
  const WorkerData* d = Data.get();
  IHookable* fish = d ? d->HookTarget.get() : nullptr;
  if (!c || !fish) return;
  Vec3 to = fish->GetTransform().position() - workerPosition();
  to.y = 0;  // the fish swims below the surface the worker swims on
  // Squared distance needs no root: 1 m gives a third of full speed, 2 m gives 4/3, capped at 1.
  c->MoveInWorld(to, std::min(glm::dot(to, to) / kSlowDown, 1.0f));
}

}  // namespace tp
