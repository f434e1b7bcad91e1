#pragma once
// Chest: a chest of cash that shows up SpawnDelay seconds into the visit and pays its Value
// (ADMoney) for a rewarded advert or its gems. After every answer — taken, or refused while it
// stays on show — its next showing is scheduled again. Before the tutorial allows offers it looks
// again every SpawnDelay x 0.5 s and stays hidden.

#include <string>

#include "economy/ad_money.h"
#include "platform/scene/math.h"

namespace tp {

class Chest : public ADMoney {
 public:
  // ---- authored ----
  Vec2 SpawnDelayRange{90, 180};  ///< seconds, [min, max] before the chest shows

  static void describe(Schema<Chest>& s) {
    describeBase(s);
    s.field("SpawnDelayRange", &Chest::SpawnDelayRange).min(0);
    s.method("Activate", &Chest::Activate);
  }

  std::string ADName() const override { return "Chest"; }
  /// A random [SpawnDelayRange.x, SpawnDelayRange.y] seconds.
  float SpawnDelay() const;

  /// Shows the chest when offers are allowed; otherwise looks again in SpawnDelay x 0.5 s.
  void Activate();

  void onStart() override;

 protected:
  void AddCallBack(bool Succes) override;
};

}  // namespace tp
