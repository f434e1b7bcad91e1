#pragma once
// The player's upgrades: carrying capacity, walking speed and dive styles. Their levels are shared
// by every world; the panel reapplies them when a boost ends.
//
// ShopButton_Capacity is also the tutorial step that makes the player buy capacity: while it runs
// the panel's close button is hidden, and it comes back (with its clip) at the next change of cash,
// the purchase.

#include "core/i_tutorial_target.h"
#include "economy/shop_button.h"
#include "platform/anim/clip_player.h"

namespace tp {

class ShopButton_Capacity : public ShopButton, public ITutorialTarget {
 public:
  std::vector<int> CapacityLevels;  ///< player's carrying capacity per level, >= 1
  Ref<SceneObject> TutorialObject;  ///< pointer graphics over the button; may be unset
  Ref<ClipPlayer> CloseBtn;         ///< the panel's close button and its clip; may be unset

  static void describe(Schema<ShopButton_Capacity>& s) {
    describeButton(s);
    s.field("CapacityLevels", &ShopButton_Capacity::CapacityLevels)
        .min(1)
        .field("TutorialObject", &ShopButton_Capacity::TutorialObject)
        .field("CloseBtn", &ShopButton_Capacity::CloseBtn);
    s.method("ActivateClose", &ShopButton_Capacity::ActivateClose);
  }

  std::string UpgradeName() const override { return "PlayerCapacity"; }
  std::string SaveKey() const override { return "PlayerCapacity_"; }
  int ValueCount() const override { return static_cast<int>(CapacityLevels.size()); }
  const char* ValueName() const override { return "CapacityLevels"; }
  /// The capacity the current level gives.
  int Value() const { return valueAt(CapacityLevels, 5); }
  void Action() override;

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::None; }
  Vec3 BasePoint() const override { return Vec3(0, 0, 0); }
  std::string EventName() const override { return "upgradecapacity"; }
  Vec2 PointerAreaSize() const override { return Vec2(0, 0); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override {}
  /// The purchase: the close button back, the pointer away, the step complete.
  void ActivateClose();

  void onDestroy() override;

 private:
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
  bool waitingForCash_ = false;
};

class ShopButton_Speed : public ShopButton {
 public:
  std::vector<float> SpeedLevels;  ///< the player's base walking speed per level, m/s, > 0

  static void describe(Schema<ShopButton_Speed>& s) {
    describeButton(s);
    s.field("SpeedLevels", &ShopButton_Speed::SpeedLevels).above(0);
  }

  std::string UpgradeName() const override { return "PlayerSpeed"; }
  std::string SaveKey() const override { return "PlayerSpeed_"; }
  int ValueCount() const override { return static_cast<int>(SpeedLevels.size()); }
  const char* ValueName() const override { return "SpeedLevels"; }
  float Value() const { return valueAt(SpeedLevels, 5.0f); }
  void Action() override;
};

class ShopButton_Dive : public ShopButton {
 public:
  int DiveStyleIndex = 0;  ///< the dive style the player gains once bought, >= 0

  static void describe(Schema<ShopButton_Dive>& s) {
    describeButton(s);
    s.field("DiveStyleIndex", &ShopButton_Dive::DiveStyleIndex).min(0);
  }

  std::string UpgradeName() const override { return "DiveStyle_" + std::to_string(DiveStyleIndex); }
  std::string SaveKey() const override { return UpgradeName(); }
  void Action() override;
};

}  // namespace tp
