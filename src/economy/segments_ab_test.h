#pragma once
// SegmentsABTest: the road segment price experiment. Once the remote configuration is ready, every
// segment area of the world nobody has paid into yet gets the tuned price for its world and its
// place in the chain (DVR::SegmentPrice: EXPANSION_WORLDTWO_ONE for world 2's first segment, …,
// 2000 for any other). The balance table owns the prices; the areas own what has been paid, which
// the experiment never changes. Without a remote configuration the authored (or saved) prices stay.

#include <vector>

#include "economy/cash_area.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class SegmentsABTest : public Component {
 public:
  // ---- authored ----
  std::vector<Ref<CashArea>> Segments;  ///< the segments' areas, in segment order (the first is index 0)

  static void describe(Schema<SegmentsABTest>& s) {
    s.field("Segments", &SegmentsABTest::Segments);
    s.method("UpdateValues", &SegmentsABTest::UpdateValues);
  }

  /// The tuned price of segment `index` (from 0) of world `world` (a scene number).
  static int GetPrice(int world, int index);
  /// Applies the tuned prices of the current world (LevelLoad::CurrentLevel) to untouched areas.
  void UpdateValues();

  void onCreate() override;
  void onDestroy() override;

 private:
  Subscription initialised_;  // the remote configuration's OnInitialised, until it fires
};

}  // namespace tp
