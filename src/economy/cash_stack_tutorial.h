#pragma once
// CashStack_Tutorial: the first cash stack of the first world as a tutorial step. Until the step
// is reached the pile cannot be collected (its collect trigger is off); once targeted, the step
// starts as soon as the pile holds 20 or more, which switches collecting on, and completes when the
// pile has been emptied. Never targeted (the tutorial is done), it is a plain stack.

#include "core/i_tutorial_target.h"
#include "economy/cash_stack.h"
#include "platform/physics/collider.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CashStack_Tutorial : public CashStack, public ITutorialTarget {
 public:
  // ---- authored ----
  Ref<Collider> CollectCol;  ///< the pile's collect trigger; off from TutorialPrepare until the step starts

  // ---- run-time ----
  Vec3 Center{0};          ///< pointer centre on the ground, set when targeted
  bool CheckCash = false;  ///< waiting for the pile to reach kNeededCash

  static constexpr int kNeededCash = 20;

  static void describe(Schema<CashStack_Tutorial>& s) {
    s.base<CashStack>();
    s.field("CollectCol", &CashStack_Tutorial::CollectCol);
  }

  void AddCash(Cash& target) override;
  void FullDeplete() override;

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::Full; }
  Vec3 BasePoint() const override { return Center; }
  std::string EventName() const override { return "Money1"; }
  Vec2 PointerAreaSize() const override;
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override;

 private:
  void startStep();
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
