#pragma once
// WorldSwitch_EnterTutorial: a world gate that is also the tutorial step "Building2Enter" — it
// points the player at a building's entrance. Once targeted the step starts at once, hides the
// pointer for PointerDelay seconds (the arrival walk-out plays meanwhile) and completes when the
// player uses the gate, before the scene changes, so the scene change saves it.

#include <string>

#include "core/i_tutorial_target.h"
#include "platform/scene/event.h"
#include "platform/scene/type_registry.h"
#include "worlds/world_switch.h"

namespace tp {

class WorldSwitch_EnterTutorial : public WorldSwitch, public ITutorialTarget {
 public:
  // ---- authored ----
  float PointerDelay = 0;  ///< seconds the pointer stays hidden after the step starts, >= 0

  // ---- run-time ----
  bool InTutorial = false;  ///< the step is running

  static void describe(Schema<WorldSwitch_EnterTutorial>& s) {
    s.base<WorldSwitch>();
    s.field("PointerDelay", &WorldSwitch_EnterTutorial::PointerDelay).min(0);
  }

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::Line; }
  /// The gate's position plus Col's centre offset (added unrotated).
  Vec3 BasePoint() const override;
  std::string EventName() const override { return "Building2Enter"; }
  Vec2 PointerAreaSize() const override { return Vec2(0, 0); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override {}

 protected:
  void OnSwitch() override;

 private:
  void showPointer();
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
