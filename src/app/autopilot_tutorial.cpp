/*
 * Turns the tutorial's current step into a single walk target. Each call compares the step and its
 * index with the remembered pair; a change restarts the clock and clears the done flag, and once
 * set that flag silences the step until the next change.
 */
#include "app/autopilot_tutorial.h"

#include <algorithm>

#include "core/tutorial_link.h"
#include "platform/scene/scene_object.h"
#include "worlds/tutorial_manager.h"
#include "worlds/world_switch.h"

namespace tp {

bool AutopilotTutorial::IsTankOf(const PlanTarget& step, const std::vector<PlanTarget>& zones) {
  const SceneObject* tank = step.object.get();
  return tank && std::ranges::any_of(
                     zones, [tank](const PlanTarget& z) { return z.object && z.object->parent() == tank; });
}

PlanTarget AutopilotTutorial::target(const PlayerView& p, double now, const std::vector<PlanTarget>& zones) {
  const TutorialManager* tut = TutorialManager::Instance();
  ITutorialTarget* step = tut && tut->enabled() ? tut->CurrentStep() : nullptr;
  // A cast from null gives null, so the owner test below also covers a missing or disabled
  // tutorial.
  auto* owner = dynamic_cast<Component*>(step);
  if (!owner || !TutorialLink::IsPointerActive || !p.present) return {};
  if (step != step_ || tut->CurrentStepIndex() != index_) {
    step_ = step;
    index_ = tut->CurrentStepIndex();
    since_ = now;
    done_ = false;
  }
  if (done_ || dynamic_cast<const WorldSwitch*>(owner)) return {};
  const Vec3 at = step->BasePoint();
  const Vec2 area = step->PointerAreaSize();
  // The shorter side sets the radius: a 4 by 6 area gives max(1.5, 2) = 2 m, while 2 by 2 stays at
  // 1.5.
  const float arrive = std::max(kArrive, 0.5f * std::min(area.x, area.y));
  const PlanTarget found{
      .object = Ref<SceneObject>(&owner->object()), .position = at, .arrive = arrive, .amount = index_};
  // a tank is left only once it has the load (the step then moves on) or after the give-up time
  const bool pouring = p.load > 0 && IsTankOf(found, zones);
  if ((!pouring && groundDistance(at, p.position) <= arrive) || now - since_ > kGiveUpSeconds) {
    done_ = true;
    return {};
  }
  return found;
}

}  // namespace tp
