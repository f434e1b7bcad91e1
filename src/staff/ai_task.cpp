/*
 * Resolves the stored handles anew on each call and checks them for null, so a task without a
 * character or blackboard gets a fallback value instead of a crash.
 */
#include "staff/ai_task.h"

#include "platform/nav/nav_agent.h"
#include "platform/scene/scene_object.h"
#include "player/character.h"
#include "staff/worker.h"
#include "staff/worker_data.h"

namespace tp {

void AITask::InitiateTask(Character* character, WorkerData* data, NavAgent* agent) {
  Char = character;
  Data = data;
  NavAgent_ = agent;
}

Vec3 AITask::workerPosition() const {
  const Character* c = Char.get();
  return c ? c->object().position() : Vec3(0);
}

Worker* AITask::host() const {
  const WorkerData* d = Data.get();
  return d ? d->Host.get() : nullptr;
}

}  // namespace tp
