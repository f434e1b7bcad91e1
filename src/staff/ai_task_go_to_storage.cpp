/*
 * Runs while the load is full: StartTask chooses the destination once and the inherited walk does
 * the rest.
 */
#include "staff/ai_task_go_to_storage.h"

#include "economy/storage.h"
#include "staff/worker_data.h"

namespace tp {

bool AITask_GoToStorage::HasCondition() {
  const WorkerData* d = Data.get();
  return d && d->IsFilled;
}

void AITask_GoToStorage::StartTask() {
  WorkerData* d = Data.get();
  if (!d) return;
  // With this off, the condition of AITask_GoToTank holds again.
  d->IsInTank = false;
  if (Storage* s = d->TargetStorage.get())
    SetDestination(s->GetStandPos());
  else
    SetDestination(workerPosition());  // nowhere to deliver: it stands where it is
}

void AITask_GoToStorage::UpdateTask() {
  AITask_GoTo::UpdateTask();
}

}  // namespace tp
