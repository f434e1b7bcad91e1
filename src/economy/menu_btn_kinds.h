#pragma once
// The boosts of the player and the money: the bike (double speed), double money (collected cash
// counts 1.2 times: the texts say "double", the factor is 1.2) and the frenzy (twice the load, a
// wider net hooking three at once). The bike and the money hide on water and in the void; the
// frenzy shows only on water. What the effects do belongs to the player controller and the
// currency manager; these buttons only switch them.

#include <string>

#include "economy/menu_btn.h"

namespace tp {

class MenuBtn_Bike : public MenuBtn {
 public:
  static void describe(Schema<MenuBtn_Bike>& s) { describeButton(s); }
  std::string SaveKey() const override { return "Bike"; }
  std::string Header() const override { return "Bike Boost"; }
  std::string Prompt() const override { return "Double Speed and more fun"; }
  std::string EventName() const override { return "Bike"; }
  bool StateCondition(GroundState state) const override {
    return state == GroundState::Water || state == GroundState::Void;
  }
  void ActivateEffect(bool Activate) override;
};

class MenuBtn_DoubleIncome : public MenuBtn {
 public:
  static constexpr float Multiplier = 1.2f;

  static void describe(Schema<MenuBtn_DoubleIncome>& s) { describeButton(s); }
  std::string SaveKey() const override { return "DoubleMoney"; }
  std::string Header() const override { return "Double Money"; }
  std::string Prompt() const override { return "Gain double the amount of money you make!"; }
  std::string EventName() const override { return "DoubleMoney"; }
  bool StateCondition(GroundState state) const override {
    return state == GroundState::Water || state == GroundState::Void;
  }
  void ActivateEffect(bool Activate) override;
  void onDestroy() override;

 private:
  void onCash();
  void watchCash(bool on);
  long long lastCash_ = 0;
  double extra_ = 0;  // cash the factor brought, not yet counted as whole notes
  bool watching_ = false;
};

class MenuBtn_Frenzy : public MenuBtn {
 public:
  static void describe(Schema<MenuBtn_Frenzy>& s) { describeButton(s); }
  std::string SaveKey() const override { return "Frenzy"; }
  std::string Header() const override { return "Frenzy Mode"; }
  std::string Prompt() const override { return "Increase number of fish collecting"; }
  std::string EventName() const override { return "Frenzy"; }
  bool StateCondition(GroundState state) const override { return state != GroundState::Water; }
  void ActivateEffect(bool Activate) override;
};

}  // namespace tp
