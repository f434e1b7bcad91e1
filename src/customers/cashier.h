#pragma once
// Cashier: the till. Buyers who took fish queue at it and wait until the player stands in the till
// zone; then every waiting buyer pays at once, in arrival order, and while the player stays in the
// zone new arrivals pay the moment they reach their place. The cashier owns the queue (two counters
// handing out places, and the payments of the buyers who wait), places the line along StandPoint's
// forward axis, shows a highlight at the till while somebody waits, and in the first world draws a
// guide line from the till to the player once the queue is full. It is also the tutorial step in
// which the player first serves the queue ("Cashier1").
//
// Authoring: the till zone's enter and exit relays (TriggerEnterListener / TriggerExitListener)
// call "TriggerEnter" / "TriggerExit" on this component; every enter counts as the player. The
// queue is not saved: buyers waiting when the scene ends are lost with it.

#include <functional>
#include <string>
#include <vector>

#include "core/i_tutorial_target.h"
#include "customers/entrance_zone.h"
#include "economy/cash_stack.h"
#include "platform/physics/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Cashier : public Component, public ITutorialTarget {
 public:
  Cashier();

  // ---- authored ----
  Ref<SceneObject> StandPoint;  ///< head of the queue; the line runs along its forward axis
  Ref<CashStack> CashierStack;  ///< where buyers' notes go
  Ref<EntranceZone> StandPS;    ///< the till highlight; may be unset
  Ref<SceneObject> TutPoint;    ///< tutorial pointer position; default this object
  bool FillTutorial = false;    ///< this till draws the guide line when the queue is full
  int MaxLevel = 1;  ///< the guide line shows only while the player's fishing level is at most this
  float Delay = 2;   ///< seconds from the queue filling up to the guide line showing
  Ref<LineRenderer> TutorialLine;  ///< two-point guide line; may be unset

  // ---- run-time ----
  bool IsPlayerIn = false;  ///< the player is in the till zone
  /// Buyers walking in the queue re-target their places (GetStandPos of their index) when it fires.
  Event<> OnUpdateQueue;

  static constexpr float kPlaceSpacing = 1.5f;  ///< metres between two queue places
  static constexpr int kQueueReserve = 32;      ///< waiting payments held without allocating

  static void describe(Schema<Cashier>& s) {
    s.field("StandPoint", &Cashier::StandPoint)
        .field("CashierStack", &Cashier::CashierStack)
        .field("StandPS", &Cashier::StandPS)
        .field("TutPoint", &Cashier::TutPoint)
        .field("FillTutorial", &Cashier::FillTutorial)
        .field("MaxLevel", &Cashier::MaxLevel)
        .field("Delay", &Cashier::Delay)
        .field("TutorialLine", &Cashier::TutorialLine);
    s.method("TriggerEnter", &Cashier::TriggerEnter)
        .method("TriggerExit", &Cashier::TriggerExit)
        .method("ActivateLine", &Cashier::ActivateLine);
  }

  /// The next buyer's index (handed out in increasing order).
  int GetCustomerIndex();
  /// World point of the queue place of buyer `CustomerIndex` (counted from the head).
  Vec3 GetStandPos(int CustomerIndex) const;
  /// World point of queue place `index`: StandPoint + its forward axis x (max(index, 0) x 1.5).
  Vec3 getPos(int index) const;
  /// A buyer that reached its place asks to pay; `WaitCallBack` makes it pay: at once when the
  /// player is in the zone, otherwise when the player next steps in (in arrival order).
  void WaitForCashier(std::function<void()> WaitCallBack);
  /// The player reaches the till: every waiting buyer pays. `other` is not looked at.
  void TriggerEnter(Collider& other);
  /// The player leaves the till. `other` is not looked at.
  void TriggerExit(Collider& other);

  /// Shows the guide line unless the tutorial's own line is showing.
  void ActivateLine();
  /// The tutorial's pointer changed: the guide line hides while the tutorial line shows.
  void OnMainTutorialLineActivate(bool active);

  // ---- read-only views for tests and the autopilot ----
  int QueueBaseIndex() const { return queueBase_; }                       ///< index of the buyer at the head
  int CurrentCustomerMaxIndex() const { return nextIndex_; }              ///< next index to hand out
  int WaitingCount() const { return static_cast<int>(waiting_.size()); }  ///< buyers waiting to pay
  bool IsLineVisible() const { return lineVisible_; }
  bool TutorialRunning() const { return tutorial_; }
  int StepNumber() const { return num_; }

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::LineArrow; }
  Vec3 BasePoint() const override;
  std::string EventName() const override { return "Cashier" + std::to_string(num_); }
  Vec2 PointerAreaSize() const override { return Vec2(1, 1); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override { tutorial_ = true; }
  void TutorialPrepare() override { num_ = 1; }

  void onStart() override;
  void tick() override;
  void onDestroy() override;

 private:
  struct Waiting {
    std::function<void()> pay;
    bool checkTutorial = false;  // the tutorial ran when this buyer queued
  };
  void CheckTutState();
  void showHighlight(bool on);
  void showLine(bool on);
  void playerEnters();

  std::vector<Waiting> waiting_;  // CurrentCallBacks: payments in arrival order
  std::vector<Waiting> paying_;   // the batch being paid (kept to reuse its capacity)
  int queueBase_ = 0;
  int nextIndex_ = 0;
  bool tutorial_ = false;
  bool lineVisible_ = false;
  Subscription arrow_;  // TutorialLink::OnArrowActivate, for the guide line
  int num_ = 0;
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
