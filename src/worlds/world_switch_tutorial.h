#pragma once
// WorldSwitch_Tutorial: a world gate that is also the tutorial step "GoToOverWorld" — it points
// the player at the road to the overworld once there is money to spend there. The step begins
// when the player's fishing level passes 3; a minute later the pointer shows exactly while the
// player holds the price still owed on the overworld door it leads to (TargetSave, the saved
// remaining price of that area; 2000 while nothing has been paid). The step completes only when it
// begins with that area already paid off (its saved price reads 0), so on a later visit.

#include <string>

#include "core/i_tutorial_target.h"
#include "platform/scene/event.h"
#include "platform/scene/type_registry.h"
#include "worlds/world_switch.h"

namespace tp {

class WorldSwitch_Tutorial : public WorldSwitch, public ITutorialTarget {
 public:
  /// The save key of the pay-to-unlock area this step waits on: the first area of world scene 5
  /// (world key, the area's identifier, "Cash").
  static constexpr const char* TargetSave = "World_5e28bcb17-8742-49fa-8f86-0ac2309b8971Cash";
  static constexpr int kDefaultTargetMoney = 2000;  ///< owed while the area has no saved price
  static constexpr int kLevelAbove = 3;             ///< the step begins above this fishing level
  static constexpr float kCheckDelay = 60;          ///< seconds from the start to the first check

  // ---- run-time ----
  int TargetMoney = 0;  ///< cash that shows the pointer

  static void describe(Schema<WorldSwitch_Tutorial>& s) {
    s.base<WorldSwitch>();
    s.method("StartCheck", &WorldSwitch_Tutorial::StartCheck);
  }

  /// The player's fishing level rose to `level`: the step begins above kLevelAbove.
  void CheckLevel(int level);
  void StartTutorial();
  /// One money check, then a check on every change of the player's cash.
  void StartCheck();
  /// Shows the pointer exactly while the player holds TargetMoney.
  void CheckMoney();
  bool Started() const { return started_; }

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::Line; }
  /// Col's object's position plus Col's centre offset.
  Vec3 BasePoint() const override;
  std::string EventName() const override { return "GoToOverWorld"; }
  Vec2 PointerAreaSize() const override { return Vec2(1, 1); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override {}

  void onDestroy() override;

 private:
  Subscription level_;  // the player's OnFishingLevelIncrease, until the step begins
  bool started_ = false;
  bool checking_ = false;
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
