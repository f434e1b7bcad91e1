#pragma once
// Customer_Watcher: a customer who comes to look at the legendary fish. It joins the watch queue
// and walks to its place; once let in it walks from watch point to watch point, going on to
// another with the chance WatchChance gives for the points seen so far; when it has seen enough it
// throws a tip of BaseTip + PerWatchTip × points looked from ("Tunnel"), tells the queue its room
// is free, and walks out to the exit, back to its pool. In customer-rush mode it skips the line
// and is never counted by the queue.
//
// Whatever sends it back to its pool early (a scene change, a jam at the exit) also gives its place
// or its room in the queue back, so the line never waits on a watcher that is gone.

#include "customers/customer.h"
#include "fish/stand_point.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/curve.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class WatchQueue;

class Customer_Watcher : public Customer {
 public:
  /// Where the watcher is in its visit (tests, the autopilot, debugging).
  enum class Phase { Pooled, Queueing, Watching, Leaving };

  // ---- authored ----
  Curve WatchChance;    ///< percent chance to go on to another point, by points looked from so far
  TemplateRef tip;      ///< the tip thrown on leaving
  int BaseTip = 10;     ///< tip with no point looked from, >= 0
  int PerWatchTip = 5;  ///< added per point looked from, >= 0

  static constexpr const char* kTipSource = "Tunnel";
  static constexpr float kFallbackWatchSeconds = 2.0f;  ///< a body with no watch animation looks this long

  static void describe(Schema<Customer_Watcher>& s) {
    describeBase(s);
    s.field("WatchChance", &Customer_Watcher::WatchChance)
        .field("tip", &Customer_Watcher::tip)
        .field("BaseTip", &Customer_Watcher::BaseTip)
        .min(0)
        .field("PerWatchTip", &Customer_Watcher::PerWatchTip)
        .min(0);
  }

  // ---- run-time ----
  StandPoint targetStand;          ///< the watch point walked to or stood at
  int WatchCount = 0;              ///< watch points looked from so far
  bool HasStandedInQueue = false;  ///< it has reached its queue place once

  /// The tip a watcher that looked from `points` points throws.
  int TipValue(int points) const { return BaseTip + PerWatchTip * points; }
  Phase phase() const { return phase_; }

  Customer* Create(const Vec3& Pos, const TemplateRef& CashTemplate, bool LookOnce, bool Persistant) override;
  /// Walk to a queue place; the first arrival tells the queue it stands.
  void UpdateQueuePos(const Vec3& pos);
  /// Let in: `FinishCallBack` is the queue to tell when done (null in rush mode).
  void GoForWatch(WatchQueue* FinishCallBack);
  /// Go on to another watch point, or leave with the tip.
  void CheckSpot();
  /// At a watch point: faces it and plays the watch animation.
  void Watch();
  void WatchFinished() override;

  void onDisable() override;

 private:
  void leave();
  void finishWatch();

  Phase phase_ = Phase::Pooled;
  Ref<WatchQueue> finishTo_;  // the queue that let it in, until told it is done
  bool watching_ = false;     // at a watch point, waiting for the animation's end
};

}  // namespace tp
