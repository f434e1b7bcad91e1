#pragma once
// PaceLabel: the wait beside a price — "in 1 m 20 s" until the player can afford it at the rate
// they are earning (EarningRate), "now" once the cash held covers it, nothing before there is a
// rate or once there is no price (an area paid, an upgrade maxed). The price is that of the
// pay-to-unlock area or the shop button it sits under (the nearest one among its parents); the
// cash is CurrencyManager's. It looks four times a second and writes its text only on a change.

#include <optional>

#include "core/money.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/text.h"

namespace tp {

class CashArea;
class ShopButton;

class PaceLabel : public Component {
 public:
  Ref<Text> Label;  ///< where the wait is written; default the Text on this object

  static void describe(Schema<PaceLabel>& s) { s.field("Label", &PaceLabel::Label); }
  void onCreate() override;
  void tick() override;

  /// The price still to pay, or nullopt for none.
  std::optional<Money> Price() const;
  /// Works out the text now.
  void Refresh();

 private:
  Ref<CashArea> area_;
  Ref<ShopButton> button_;
  float untilLook_ = 0;
};

}  // namespace tp
