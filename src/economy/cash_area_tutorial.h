#pragma once
// CashArea_Tutorial: a pay-to-unlock area that is also a tutorial step. Until the sequencer
// reaches it, it stays hidden; once targeted (and once the player's fishing level reaches
// MinLevel) it shows itself as soon as the player can afford it, points at itself while the player
// has enough cash, and completes the step when it is paid (at once when it was paid before the
// step came). Never targeted, it is a plain area.
// The sequencer owns the order of the steps; the area owns the payment as every CashArea does.

#include <string>

#include "core/i_tutorial_target.h"
#include "economy/cash_area.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CashArea_Tutorial : public CashArea, public ITutorialTarget {
 public:
  // ---- authored ----
  Ref<SceneObject> TutorialPoint;     ///< where the pointer aims; default the area's own object
  Vec2 Size{1, 1};                    ///< metres, the pointer area
  bool CameraFocus = false;           ///< the camera moves to the area when it is revealed
  bool OverrideCashTutorial = false;  ///< reveal at OverrideAmount instead of the remaining price
  int OverrideAmount = 0;
  std::string EventName_;       ///< the step's name in analytics
  bool PermanantArrow = false;  ///< reveal at once and keep the pointer on whatever the cash
  int MinLevel = 0;             ///< fishing level the step waits for before it begins
  float ArrowDelay = 0;         ///< seconds after the reveal before the pointer may show

  static constexpr float kFocusSeconds = 2.0f;
  static constexpr float kFocusAfterPanels = 0.2f;

  static void describe(Schema<CashArea_Tutorial>& s) {
    s.base<CashArea>();
    s.field("TutorialPoint", &CashArea_Tutorial::TutorialPoint)
        .field("Size", &CashArea_Tutorial::Size)
        .field("CameraFocus", &CashArea_Tutorial::CameraFocus)
        .field("OverrideCashTutorial", &CashArea_Tutorial::OverrideCashTutorial)
        .field("OverrideAmount", &CashArea_Tutorial::OverrideAmount)
        .field("_EventName", &CashArea_Tutorial::EventName_)
        .field("PermanantArrow", &CashArea_Tutorial::PermanantArrow)
        .field("MinLevel", &CashArea_Tutorial::MinLevel)
        .field("ArrowDelay", &CashArea_Tutorial::ArrowDelay);
    s.method("ActivateArrow", &CashArea_Tutorial::ActivateArrow)
        .method("MoneyCheck", &CashArea_Tutorial::MoneyCheck);
  }

  bool HasStarted() const { return hasStarted_; }
  bool ArrowAvailable() const { return arrowAvailable_; }
  int NeededCash() const { return neededCash_; }

  /// The player's fishing level rose to `level`.
  void LevelCheck(int level);
  void StartMoneyCheck();
  /// Reveal when affordable; afterwards, the pointer shows while the player can pay the rest.
  void MoneyCheck();
  void FocusCam();
  void StartTutorial();
  void ActivateArrow();
  void Finished() override;

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::LineArrow; }
  Vec3 BasePoint() const override;
  std::string EventName() const override { return EventName_; }
  Vec2 PointerAreaSize() const override { return Size; }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override;

  void onDestroy() override;

 private:
  void stopWatching();

  int neededCash_ = 0;
  bool hasStarted_ = false;
  bool arrowAvailable_ = false;
  bool moneyWatched_ = false;
  Ref<Component> levelSource_;  // the player whose level rise is awaited
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
