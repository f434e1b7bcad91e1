#pragma once
// AITask_Wander: fishing once the worker has reached its area — it swims in a straight line and
// re-aims now and then, at random, as the fish do (TankCalculator::CheckDirection): any way at all
// inside the area, back toward it outside, and outside about five times as often. Its catch zone
// hooks whatever comes near; a hooked fish hands over to AITask_FollowFish.

#include "platform/scene/math.h"
#include "staff/ai_task.h"

namespace tp {

class AITask_Wander : public AITask {
 public:
  /// Seconds between two re-aims inside the area, drawn afresh every frame in [x, y]; 0 <= x <= y.
  Vec2 SwitchRateRange{1.5f, 3.5f};
  Vec3 TargetDirection{0, 0, 1};  ///< unit, horizontal: where the worker swims now
  double PreRandomise = 0;        ///< game time (s) of the last re-aim

  /// Outside the area the interval is this fraction of the drawn one.
  static constexpr float kOutsideFraction = 0.2f;

  static void describe(Schema<AITask_Wander>& s) {
    s.field("SwitchRateRange", &AITask_Wander::SwitchRateRange).min(0);
    s.check([](const AITask_Wander& w, LoadContext& ctx) {
      if (w.SwitchRateRange.x > w.SwitchRateRange.y)
        ctx.fail("SwitchRateRange must be [shortest, longest] seconds, the first not above the second");
    });
  }

  bool HasCondition() override;
  void StartTask() override;
  void UpdateTask() override;
  void RandomiseDirection();
};

}  // namespace tp
