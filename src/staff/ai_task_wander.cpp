/*
 * Swims the worker in straight legs around its fishing area. StartTask picks a heading and lets
 * the character move; UpdateTask then steers along it and calls RandomiseDirection once the leg
 * has lasted long enough. Without an area no heading is picked and no movement ordered.
 */
#include "staff/ai_task_wander.h"

#include "fish/tank_calculator.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "staff/worker.h"
#include "staff/worker_data.h"

namespace tp {

bool AITask_Wander::HasCondition() {
  const WorkerData* d = Data.get();
  return d && d->IsInTank;
}

void AITask_Wander::StartTask() {
  RandomiseDirection();
  // A nap switched the catch zone off; fishing wants it on again (the walk there turned it on).
  if (Worker* w = host()) w->ActivateCol(true);
  if (Character* c = Char.get()) {
    c->SetCanMove(true, true);
    c->SetMove(true);
  }
}

void AITask_Wander::RandomiseDirection() {
  const WorkerData* d = Data.get();
  const TankCalculator* tank = d ? d->TargetTank.get() : nullptr;
  PreRandomise = Time::time;
  if (!tank) return;
  const FishMoveData m = tank->CheckDirection(workerPosition());
  // An offset of 0 leaves the full 180 degrees to either side; 150 narrows the turn to 30 either
  // side of the suggested direction.
  const float spread = 180.0f - m.AngleOffset;
  const float angle = Random::range(-spread, spread);
  TargetDirection = glm::angleAxis(glm::radians(angle), kUp) * m.Direction;
}

void AITask_Wander::UpdateTask() {
  Character* c = Char.get();
  const WorkerData* d = Data.get();
  const TankCalculator* tank = d ? d->TargetTank.get() : nullptr;
  if (!c || !tank) return;
  c->MoveInWorld(TargetDirection, 1);
  const bool inside = tank->IsInTank(workerPosition());
  const float r = Random::range(SwitchRateRange.x, SwitchRateRange.y);
  // Outside, the default range of 1.5 to 3.5 s shrinks to 0.3 to 0.7 s.
  if (Time::time - PreRandomise >= (inside ? r : kOutsideFraction * r)) RandomiseDirection();
}

}  // namespace tp
