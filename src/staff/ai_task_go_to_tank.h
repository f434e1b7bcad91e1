#pragma once
// AITask_GoToTank: going fishing. Chooses one of the sea's fishing areas the worker's fishing level
// has reached (the target tank of a sea FishSpawner whose lowest kind is within the level), at
// random, and walks to a random point of it with the catch zone on. The worker is "in the tank"
// from the moment it stands inside that area; the flag then stays on while it wanders, even out of
// the area, until it goes to its storage. A walk that ends outside the area (short of a point by
// its edge, or partial because the point cannot be reached) is followed, half a second later, by a
// walk to another point of the same area. With no area reached yet it waits, idle, for the
// player's next fishing level.

#include <vector>

#include "platform/scene/event.h"
#include "staff/ai_task_go_to.h"

namespace tp {

class TankCalculator;

class AITask_GoToTank : public AITask_GoTo {
 public:
  Ref<TankCalculator> CurrentTank;  ///< the area walked to; none while waiting for a level

  static void describe(Schema<AITask_GoToTank>&) {}

  bool HasCondition() override;
  void StartTask() override;
  void UpdateTask() override;

  /// A fishing area the worker's level has reached, chosen uniformly at random; null when none.
  TankCalculator* PickATank();
  void SelectTank(TankCalculator* tank);
  /// The player's fishing level rose: an area may now be reached.
  void OnPlayerLeveled(int level);

  /// Waiting for the player's level to rise.
  bool WaitingForLevel() const { return levelWait_.active(); }

 private:
  static constexpr float kRetrySeconds = 0.5f;  ///< standing short of the area before a new point
  void waitForLevel(bool on);
  float shortFor_ = 0;  // seconds the walk has been over with the worker outside the area
  Subscription levelWait_;
  std::vector<TankCalculator*> choices_;  // reused: choosing allocates nothing once warm
};

}  // namespace tp
