#pragma once
// CashAreaActivator: a tutorial step that reveals an object (usually the next pay-to-unlock area)
// with a camera move: hidden from the start of the scene until the step is reached, then the camera
// goes there, the object shows and, FinishDelay seconds after the move began, the step completes.
// CashAreaActivator_Event waits for the end of the scripted camera animation before it begins.
// The sequencer owns when the step runs; the step owns only the reveal.

#include <string>

#include "core/i_tutorial_target.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CashAreaActivator : public Component, public ITutorialTarget {
 public:
  // ---- authored ----
  Ref<SceneObject> Target;     ///< the object revealed
  float FocusDelay = 0;        ///< seconds from being targeted to the camera move
  float FinishDelay = 2;       ///< seconds from the camera move to the end of the step
  std::string EventName_;      ///< the step's name in analytics
  Ref<ClipPlayer> CustomAnim;  ///< its default clip plays when the target shows; may be unset

  static constexpr float kFocusSeconds = 2.0f;
  static constexpr float kFocusAfterPanels = 0.2f;

  static void describe(Schema<CashAreaActivator>& s) {
    s.field("Target", &CashAreaActivator::Target)
        .field("FocusDelay", &CashAreaActivator::FocusDelay)
        .field("FinishDelay", &CashAreaActivator::FinishDelay)
        .field("_EventName", &CashAreaActivator::EventName_)
        .field("CustomAnim", &CashAreaActivator::CustomAnim);
    s.method("Focus", &CashAreaActivator::Focus)
        .method("Activate", &CashAreaActivator::Activate)
        .method("Finish", &CashAreaActivator::Finish);
  }

  void Focus();
  void Activate();
  void Finish();

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::None; }
  Vec3 BasePoint() const override;
  std::string EventName() const override { return EventName_; }
  Vec2 PointerAreaSize() const override { return Vec2(1, 1); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override;

 protected:
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

class CashAreaActivator_Event : public CashAreaActivator {
 public:
  static void describe(Schema<CashAreaActivator_Event>& s) { s.base<CashAreaActivator>(); }

  void OnTutorialTargeted() override;
  void onDestroy() override;

 private:
  void AnimateEnd();
  bool waiting_ = false;
};

}  // namespace tp
