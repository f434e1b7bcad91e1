#pragma once
// AITask_GoToStorage: a full load goes home. The worker leaves its fishing area (it is no longer
// "in the tank") and walks to one of its storage's stand points; the storage takes the fish from it
// there (Storage), and the first fish taken sends the worker back to sea.

#include "staff/ai_task_go_to.h"

namespace tp {

class AITask_GoToStorage : public AITask_GoTo {
 public:
  static void describe(Schema<AITask_GoToStorage>&) {}

  bool HasCondition() override;
  void StartTask() override;
  void UpdateTask() override;
};

}  // namespace tp
