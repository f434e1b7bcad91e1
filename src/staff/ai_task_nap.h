#pragma once
// AITask_Nap: while the worker's storage is full there is nowhere to put a catch, so the worker
// stops where it stands, plays its nap and lets go of every fish (catch zone off). It naps until
// the storage has room again — the player taking its fish — and the next task is then chosen.

#include "staff/ai_task.h"

namespace tp {

class AITask_Nap : public AITask {
 public:
  static void describe(Schema<AITask_Nap>&) {}

  bool HasCondition() override;
  void StartTask() override;
  void UpdateTask() override {}
};

}  // namespace tp
