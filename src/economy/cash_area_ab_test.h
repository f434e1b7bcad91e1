#pragma once
// CashAreaABTest: the aquarium price experiment. Once the remote configuration is ready it gives
// every untouched aquarium area the tuned price for its fish's level (the balance table's
// AQUARIUM_PRICE_* values) and the door to world 2 its tuned price. The balance table owns the
// prices; the areas own what has been paid, which the experiment never changes.

#include <vector>

#include "economy/cash_area.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CashAreaABTest : public Component {
 public:
  // ---- authored ----
  std::vector<Ref<CashArea>> TargetAquariums;  ///< areas whose Target is an Aquarium
  Ref<CashArea> World2Buy;                     ///< the area of the door to world 2; may be unset
  AssetRef ItemData;                           ///< gives a fish kind's level; the shared table when unset

  static void describe(Schema<CashAreaABTest>& s) {
    s.field("TargetAquariums", &CashAreaABTest::TargetAquariums)
        .field("World2Buy", &CashAreaABTest::World2Buy)
        .field("ItemData", &CashAreaABTest::ItemData);
    s.method("UpdateValues", &CashAreaABTest::UpdateValues);
  }

  /// Applies the tuned prices (see the header comment).
  void UpdateValues();
  /// The tuned unlock price of an aquarium whose fish has level `index` (1-28); 1000 otherwise.
  static int GetAquariumValue(int index);

  void onCreate() override;
  void onDestroy() override;

 private:
  Subscription initialised_;  // the remote configuration's OnInitialised, until it fires
};

}  // namespace tp
