#pragma once
// MenuBtn_CustomerRush: the boost that sends a wave of customers at once (the customer spawner's
// CustomerRush). It hides on water and in the void; its end changes nothing, as the wave simply
// comes and goes.

#include <string>

#include "economy/menu_btn.h"

namespace tp {

class MenuBtn_CustomerRush : public MenuBtn {
 public:
  static void describe(Schema<MenuBtn_CustomerRush>& s) { describeButton(s); }
  std::string SaveKey() const override { return "CustomerRush"; }
  std::string Header() const override { return "Customer rush!"; }
  std::string Prompt() const override { return "A tsunami of customers come for shopping"; }
  std::string EventName() const override { return "CustomerRush"; }
  bool StateCondition(GroundState state) const override {
    return state == GroundState::Water || state == GroundState::Void;
  }
  void ActivateEffect(bool Activate) override;
};

}  // namespace tp
