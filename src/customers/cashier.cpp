/*
 * Runs the queue on two counters: a buyer draws an index, walks to the place that index has
 * relative to queueBase_, then hands in a payment callback that runs at once or is stored until
 * the player enters. A payment moves queueBase_ on by one, and OnUpdateQueue lets the buyers still
 * walking ask for their place again. The guide line runs beside this, switched by a delayed
 * ActivateLine and by TutorialLink's pointer event, while tick only keeps its two ends in place.
 */
#include "customers/cashier.h"

#include <algorithm>
#include <utility>

#include "core/player_link.h"
#include "core/tutorial_link.h"
#include "customers/customer_manager.h"
#include "customers/entrance_zone.h"
#include "economy/cash_stack.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene_object.h"

namespace tp {

Cashier::Cashier() {
  waiting_.reserve(kQueueReserve);
  paying_.reserve(kQueueReserve);
}

int Cashier::GetCustomerIndex() {
  return nextIndex_++;
}

// With queueBase_ 3, buyer 5 gets place 2, 3 m along the axis from the head; once buyer 3 has
// paid, the same index gives place 1.
Vec3 Cashier::GetStandPos(int CustomerIndex) const {
  return getPos(CustomerIndex - queueBase_);
}

Vec3 Cashier::getPos(int index) const {
  const SceneObject& head = StandPoint ? *StandPoint : object();
  return head.position() + head.forward() * (static_cast<float>(std::max(index, 0)) * kPlaceSpacing);
}

Vec3 Cashier::BasePoint() const {
  return TutPoint ? TutPoint->position() : object().position();
}

void Cashier::onStart() {
  showHighlight(false);
  showLine(false);
  if (FillTutorial && !arrow_.active())
    arrow_ = TutorialLink::OnArrowActivate.subscribe(this, &Cashier::OnMainTutorialLineActivate);
}

void Cashier::onDestroy() {
  // The event is static and outlives this till, so the subscription must end here.
  arrow_.reset();
}

void Cashier::WaitForCashier(std::function<void()> WaitCallBack) {
  if (tutorial_) onTutorialStart_();
  if (!IsPlayerIn) {
    waiting_.push_back({std::move(WaitCallBack), tutorial_});
    // Counts the indexes handed out and not yet paid, so buyers still walking up fill the queue
    // too. Cancelling first leaves one pending call, timed from the latest arrival.
    if (FillTutorial && nextIndex_ - queueBase_ >= CustomerManager::BuyerTotalLimit &&
        PlayerLink::FishingLevel() <= MaxLevel) {
      cancelInvoke(&Cashier::ActivateLine);
      invoke(&Cashier::ActivateLine, Delay);
    }
    showHighlight(true);
    return;
  }
  ++queueBase_;
  if (WaitCallBack) WaitCallBack();
  if (!OnUpdateQueue.empty()) OnUpdateQueue();
  if (tutorial_) CheckTutState();
}

void Cashier::TriggerEnter(Collider&) {
  playerEnters();
}

void Cashier::TriggerExit(Collider&) {
  IsPlayerIn = false;
}

void Cashier::playerEnters() {
  if (!waiting_.empty() && paying_.empty()) {
    // The batch moves aside first: a payment that queues somebody new lands in a fresh list.
    paying_.swap(waiting_);
    for (Waiting& w : paying_) {
      if (w.pay) w.pay();
      ++queueBase_;
      if (w.checkTutorial) CheckTutState();
    }
    paying_.clear();
  }
  showHighlight(false);
  if (!OnUpdateQueue.empty()) OnUpdateQueue();
  IsPlayerIn = true;
  // Numbering restarts only when no index is outstanding; a buyer still walking would otherwise be
  // sent to a wrong place.
  if (queueBase_ == nextIndex_) queueBase_ = nextIndex_ = 0;
  if (TutorialLine) {
    cancelInvoke(&Cashier::ActivateLine);
    lineVisible_ = false;
    showLine(false);
  }
}

void Cashier::CheckTutState() {
  // With buyers 0 to 2 waiting, the step completes at the third payment, when queueBase_ reaches
  // nextIndex_ 3.
  if (queueBase_ == nextIndex_ && tutorial_) {
    onTutorialComplete_();
    tutorial_ = false;
    ++num_;
  }
}

void Cashier::ActivateLine() {
  lineVisible_ = !TutorialLink::IsPointerActive;
  showLine(lineVisible_);
}

void Cashier::OnMainTutorialLineActivate(bool active) {
  // lineVisible_ stays set while the line is hidden, so the line returns when the tutorial's
  // pointer goes; one still waiting out its delay is cancelled.
  showLine(!active && lineVisible_);
  if (active) cancelInvoke(&Cashier::ActivateLine);
}

void Cashier::tick() {
  if (!FillTutorial || !lineVisible_) return;
  LineRenderer* line = TutorialLine.get();
  SceneObject* player = PlayerLink::Body();
  if (!line || !player) return;
  if (line->points.size() != 2) line->points.resize(2);  // once; then the two points are reused
  const SceneObject* till = StandPS ? &StandPS->object() : (StandPoint ? StandPoint.get() : &object());
  line->points[0] = till->position();
  line->points[1] = player->position();
}

void Cashier::showHighlight(bool on) {
  if (EntranceZone* z = StandPS.get()) z->ActivatePs(on);
}

void Cashier::showLine(bool on) {
  if (LineRenderer* l = TutorialLine.get()) l->visible = on;
}

}  // namespace tp
