#include "staff/ai_task_go_to_tank.h"

#include "fish/fish_spawner.h"
#include "fish/tank_calculator.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "player/player_controller.h"
#include "staff/worker.h"
#include "staff/worker_data.h"

namespace tp {

bool AITask_GoToTank::HasCondition() {
  const WorkerData* d = Data.get();
  return d && !d->IsInTank;
}

void AITask_GoToTank::StartTask() {
  shortFor_ = 0;
  if (TankCalculator* tank = PickATank())
    SelectTank(tank);
  else
    waitForLevel(true);
}

TankCalculator* AITask_GoToTank::PickATank() {
  const WorkerData* d = Data.get();
  if (!d || !FishSpawner::Spawners) return nullptr;
  choices_.clear();
  for (FishSpawner* s : *FishSpawner::Spawners)
    if (s && s->MinLevel() <= d->FishingLevel)
      if (TankCalculator* t = s->TargetTank.get()) choices_.push_back(t);
  if (choices_.empty()) return nullptr;
  return choices_[static_cast<size_t>(Random::range(0, static_cast<int>(choices_.size())))];
}

void AITask_GoToTank::SelectTank(TankCalculator* tank) {
  CurrentTank = tank;
  if (WorkerData* d = Data.get()) d->TargetTank = tank;
  if (!tank) return;
  SetDestination(tank->object().position() + tank->GetSpawnPos());
  if (Worker* w = host()) w->ActivateCol(true);  // the catch zone is on while going and fishing
}

void AITask_GoToTank::OnPlayerLeveled(int) {
  // the worker's own level follows the player's first (Worker::OnPlayerLevelUP subscribed earlier)
  if (TankCalculator* tank = PickATank()) {
    waitForLevel(false);
    SelectTank(tank);
  }
}

void AITask_GoToTank::waitForLevel(bool on) {
  if (!on) {
    levelWait_.reset();
    return;
  }
  if (levelWait_.active()) return;
  CurrentTank.reset();
  if (PlayerController* p = PlayerController::Instance())
    levelWait_ = p->OnFishingLevelIncrease.subscribe(this, &AITask_GoToTank::OnPlayerLeveled);
}

void AITask_GoToTank::UpdateTask() {
  TankCalculator* tank = CurrentTank.get();
  if (!tank) return;
  AITask_GoTo::UpdateTask();
  WorkerData* d = Data.get();
  if (!d) return;
  d->IsInTank = tank->IsInTank(workerPosition());
  // A walk can end outside the area: its last corner counts as reached 0.7 m short, which leaves a
  // point by the area's edge out of it, and a point the mesh cannot reach ends a partial walk
  // sooner. After a moment's pause the worker heads for another point of the same area.
  if (d->IsInTank || !WalkEnded()) {
    shortFor_ = 0;
  } else if ((shortFor_ += Time::delta) >= kRetrySeconds) {
    shortFor_ = 0;
    SelectTank(tank);
  }
}

}  // namespace tp
