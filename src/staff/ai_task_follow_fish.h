#pragma once
// AITask_FollowFish: chasing the fish the worker's catch zone has hooked, so it stays in the zone
// while the carrier wears it down (the catch itself is the carrier's). Full speed beyond about
// 1.73 m, slowing down closer.

#include "staff/ai_task.h"

namespace tp {

class AITask_FollowFish : public AITask {
 public:
  /// Squared metres over which the chase slows down: speed factor min(d² / kSlowDown, 1).
  static constexpr float kSlowDown = 3;

  static void describe(Schema<AITask_FollowFish>&) {}

  bool HasCondition() override;
  void StartTask() override;
  void UpdateTask() override;
};

}  // namespace tp
