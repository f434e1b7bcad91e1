#pragma once
// HPBar: the health bar over a hooked fish. The fish owns its health; the bar only shows the
// fraction it is given.

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"

namespace tp {

class HPBar : public Component {
 public:
  Ref<Image> FillBar;  ///< the fill; default: the first Image among the children

  static void describe(Schema<HPBar>& s) {
    s.field("FillBar", &HPBar::FillBar);
    s.method("Activate", &HPBar::Activate).method("SetValue", &HPBar::SetValue);
  }

  /// Shows or hides the bar (its object).
  void Activate(bool Active);
  /// Sets the fill fraction, clamped to 0-1.
  void SetValue(float Amount);

  void onCreate() override;
};

}  // namespace tp
