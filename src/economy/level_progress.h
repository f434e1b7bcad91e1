#pragma once
// LevelProgress: the bar under the fishing-level badge. Every aquarium bought is one fishing
// level, so the way to the next level is the price of the next tank: the bar shows the part of the
// price that has landed on the open tank pad furthest along (a pay-to-unlock area, switched on and
// not yet finished, whose target is an aquarium). It is empty while no tank pad is open or none
// has been paid into; the last note on a pad raises the level and the bar starts again from the
// pads that opened. It looks four times a second, not every frame, and owns nothing but the fill.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"

namespace tp {

class CashArea;

class LevelProgress : public Component {
 public:
  Ref<Image> Fill;              ///< the bar; its fillAmount (0-1) shows the progress; required
  float RefreshPeriod = 0.25f;  ///< seconds between two looks, > 0

  static void describe(Schema<LevelProgress>& s) {
    s.field("Fill", &LevelProgress::Fill).required();
    s.field("RefreshPeriod", &LevelProgress::RefreshPeriod).between(0.01, 10);
  }

  /// The part (0-1) of the next tank's price that has landed, as the bar shows it.
  float Progress();
  /// Looks again and sets the bar.
  void Refresh();

  void onStart() override;

 private:
  std::vector<CashArea*> areas_;  // kept between looks: a look allocates nothing
};

}  // namespace tp
