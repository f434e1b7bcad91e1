/*
 * Starts the nap and turns the catch zone off just once; AITask_GoToTank turns the zone on again
 * when it selects an area.
 */
#include "staff/ai_task_nap.h"

#include "economy/storage.h"
#include "player/character.h"
#include "staff/worker.h"
#include "staff/worker_data.h"

namespace tp {

bool AITask_Nap::HasCondition() {
  const WorkerData* d = Data.get();
  const Storage* s = d ? d->TargetStorage.get() : nullptr;
  return s && s->IsFilled();
}

void AITask_Nap::StartTask() {
  if (Character* c = Char.get()) c->TakeNap();
  if (Worker* w = host()) w->ActivateCol(false);
}

}  // namespace tp
