#pragma once
// BeachTutorial: a tutorial step that asks the player to walk to a spot. Hidden until the
// sequencer reaches it; then it shows itself, starts at once and completes (hiding itself again)
// when the player walks into its trigger.

#include <string>

#include "core/i_tutorial_target.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/type_registry.h"

namespace tp {

class BeachTutorial : public Component, public ITutorialTarget {
 public:
  // ---- authored ----
  std::string EventName_;  ///< the step's name in analytics ("_EventName" in scenes)

  static constexpr float kAreaSize = 4;  ///< metres, both sides of the ground marker

  static void describe(Schema<BeachTutorial>& s) { s.field("_EventName", &BeachTutorial::EventName_); }

  bool Running() const { return running_; }

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::Full; }
  Vec3 BasePoint() const override;
  std::string EventName() const override { return EventName_; }
  Vec2 PointerAreaSize() const override { return Vec2(kAreaSize, kAreaSize); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override;

  void onTriggerEnter(Collider& other) override;

 private:
  bool running_ = false;
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
