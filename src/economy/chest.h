#pragma once
// Chest: a chest of cash that shows up SpawnDelay seconds into the visit and pays its Value
// (ADMoney) for a rewarded advert or its gems. After every answer — taken, or refused while it
// stays on show — its next showing is scheduled again. Before the tutorial allows offers it stays
// hidden and looks again every SpawnDelayRange.x x 0.5 s (a fixed wait: it draws nothing from the
// game's random stream until it may show).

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

  /// Shows the chest when offers are allowed; otherwise looks again in SpawnDelayRange.x x 0.5 s.
  void Activate();

  void onStart() override;

 protected:
  void AddCallBack(bool Succes) override;

 private:
  float retryDelay() const;
  static constexpr float kMinRetry = 0.5f;  ///< seconds, the shortest look again
};

}  // namespace tp
