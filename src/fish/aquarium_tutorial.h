#pragma once
// Aquarium_Tutorial: an aquarium that is also the tutorial step "pour fish for the first time".
// The tutorial sequencer owns when the step becomes current; this tank owns when it is done: the
// first collect routine to finish after the step began completes it, even one that poured nothing.

#include <string>

#include "core/i_tutorial_target.h"
#include "fish/aquarium.h"
#include "platform/scene/event.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Aquarium_Tutorial : public Aquarium, public ITutorialTarget {
 public:
  // ---- authored ----
  Ref<SceneObject> TutorialPoint;  ///< where the guiding line points; the tank itself when absent

  // ---- run-time ----
  bool IsInTutorial = false;  ///< the step began and no collect routine has finished since

  static constexpr float kPointerAreaSize = 10;  ///< metres, both sides of the ground marker

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::Full; }
  Vec3 BasePoint() const override;
  /// "PourFish" + the fishing level of FishType, e.g. "PourFish1".
  std::string EventName() const override;
  Vec2 PointerAreaSize() const override { return {kPointerAreaSize, kPointerAreaSize}; }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override {}

  static void describe(Schema<Aquarium_Tutorial>& s) {
    s.base<Aquarium>();
    s.field("TutorialPoint", &Aquarium_Tutorial::TutorialPoint);
    s.method("OnTutorialTargeted", &Aquarium_Tutorial::OnTutorialTargeted);
  }

 protected:
  void OnFullDeplete() override;

 private:
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
