// CashArea. Paying: while the player stands still inside, one note every CashSpawnRate seconds
// leaves the player (the cash is spent at once) and flies to CollectPoint; it counts towards the
// price the moment it is sent (CalculateAmount, what the save keeps) and again when it lands
// (CurrentAmount, what the label shows and what finishes the area).

#include "economy/cash_area.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "core/i_spendable.h"
#include "core/item_type.h"
#include "core/level_load.h"
#include "core/purchase.h"
#include "economy/cash.h"
#include "economy/cash_area_links.h"
#include "economy/currency_manager.h"
#include "economy/resource_panel.h"
#include "items/carrier.h"
#include "platform/anim/clip_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_zone.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/world_bar.h"
#include "platform/scene/scene_object.h"

namespace tp {

const std::string& CashArea::Key() const {
  const SceneObject* owner = Guid ? Guid.get() : &object();
  return key_.of({LevelLoad::WorldKey, owner->guid(), KeySuffix});
}

bool CashArea::IsTouched() const {
  return Prefs::hasKey(Key()) || (CalculateAmount > 0 && CalculateAmount < CashAmount);
}

int CashArea::RemainingPrice() const {
  return loaded_ ? CalculateAmount : Prefs::getInt(Key(), CashAmount);
}

IItemContainer* CashArea::GetCurrentContainer() const {
  return CurrentContainer.get();
}

// ---- start ----

void CashArea::onCreate() {
  const SceneObject* owner = Guid ? Guid.get() : &object();
  if (owner->guid().size() != 36) {
    // Without its own identifier the area would share its saved progress with every other area
    // lacking one, so a payment here could open another area on the next load.
    spdlog::error(
        "CashArea \"{}\": object \"{}\" has no 36-character \"guid\", so its payments share the "
        "save key \"{}\" with other areas; give the object a unique \"guid\" in the scene file",
        object().name(), owner->name(), Key());
  }
  if (VPCCurve.empty() || VPCCurve.evaluate(0) < 1) {
    spdlog::warn(
        "CashArea \"{}\": VPCCurve gives notes below 1 cash, which would never pay anything off; "
        "notes below 1 count as 1 — author the curve's values in cash (10, 20, 40…)",
        object().name());
  }
  CurrentAmount = CalculateAmount = Prefs::getInt(Key(), CashAmount);
  loaded_ = true;

  if (!CollectPoint) CollectPoint = &object();
  if (!Zone) Zone = object().getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* zone = Zone.get()) {
    enter_ = zone->OnEnter.subscribe(this, &CashArea::TriggerEnter);
    exit_ = zone->OnExit.subscribe(this, &CashArea::TriggerExit);
  } else {
    spdlog::error(
        "CashArea \"{}\": no trigger zone, so the player can never pay into it; add a child with a "
        "trigger collider and a TriggerZone, or set Zone",
        object().name());
  }
}

void CashArea::onStart() {
  save_ = LevelLoad::OnSaveData.subscribe(this, &CashArea::SaveData);

  TargetBuilding = Target ? dynamic_cast<ISpendable*>(Target.get()) : nullptr;
  if (Target && !TargetBuilding)
    spdlog::error(
        "CashArea \"{}\": Target (on \"{}\") is not something an area can unlock; point it at an "
        "Aquarium, a gate, a building or another ISpendable component",
        object().name(), Target->object().name());

  const bool done = CalculateAmount <= 0;
  if (TargetBuilding) TargetBuilding->Unlock(done);
  if (TargetBuilding && done) TargetBuilding->Restored();
  if (done) Closed = true;  // already paid: no JustUnlocked for it ever
  object().setActive(!done);
  if (UIPanel && !UIPanel->HasType(ItemType::Cash)) UIPanel->AddType(ItemType::Cash, CalculateAmount);
  ShowRemaining(false);
  if (done) UnlockAreas(false);
}

// ---- the player inside ----

void CashArea::TriggerEnter(Collider& other) {
  // Only the player's body pays; its catch zone or a worker walking through does not.
  if (CurrentContainer || Closed || !other.compareTag("Carrier")) return;
  Carrier* carrier = other.object().getComponentInParent<Carrier>();
  if (!carrier || !carrier->IsPlayer()) return;
  carrier->OnDeplete().add(this, &CashArea::StartDepletion);
  CurrentContainer = carrier;
  currentBody_ = &other;
}

void CashArea::TriggerExit(Collider& other) {
  if (!CurrentContainer || currentBody_.get() != &other) return;
  stopRoutine(CurrentDepletion);
  Unsubscribe();
}

void CashArea::Unsubscribe() {
  if (Carrier* c = CurrentContainer.get()) c->OnDeplete().remove(this, &CashArea::StartDepletion);
  CurrentContainer = nullptr;
  currentBody_ = nullptr;
}

void CashArea::onDisable() {
  // Switched off, the zone drops its pairs silently; coming back is a fresh enter, so the
  // container is forgotten here rather than kept to be subscribed twice.
  Unsubscribe();
}

void CashArea::onDestroy() {
  Purchase::Forget(this);
  Unsubscribe();
  save_.reset();
  enter_.reset();
  exit_.reset();
}

void CashArea::StartDepletion(IItemContainer* container, bool Deplete_) {
  if (container != GetCurrentContainer()) return;
  stopRoutine(CurrentDepletion);
  if (Deplete_ && !Closed) CurrentDepletion = startRoutine(Deplete());
}

// ---- paying ----

int CashArea::CurveValue(int i) const {
  const float v = VPCCurve.empty() ? 1.0f : VPCCurve.evaluate(static_cast<float>(i));
  if (!(v >= 1)) return 1;  // also NaN
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

TimedRoutine CashArea::Deplete() {
  int i = 0;
  int needed = std::min(CalculateAmount, CurveValue(0));
  for (;;) {
    CurrencyManager* money = CurrencyManager::Instance();
    Carrier* player = CurrentContainer.get();
    if (CalculateAmount > 0 && player && money && money->Has(ItemType::Cash, needed) &&
        money->Spend(ItemType::Cash, needed, SpendName)) {
      CalculateAmount -= needed;
      // The whole price has left the player: the purchase is due. It completes when the last note
      // lands, or first thing in any save that comes before (so no save splits it).
      if (CalculateAmount <= 0) Purchase::Pending(this, [this] { Finished(); });
      const int value = needed;
      Ref<CashArea> self(this);
      Cash* note =
          Cash::Create(CashTemplate, player->BasePos(), CollectPoint->position(), value, [self](Cash& c) {
            if (CashArea* area = self.get())
              area->GetMoney(c);
            else
              c.object().setActive(false);
          });
      // The cash has left the player: a note that cannot fly (no template, or nowhere to fly to)
      // still has to count, or the price could never be paid off.
      if (!note || !note->IsFlying()) {
        if (note) note->object().setActive(false);
        Landed(value);
        if (Closed) co_return;
      }
      ++i;
      needed = std::min(
          {CalculateAmount, CurveValue(i), moneyAsInt(std::max<Money>(money->GetAmount(ItemType::Cash), 1))});
    }
    co_await seconds(CashSpawnRate);
  }
}

void CashArea::GetMoney(Cash& cash) {
  const int value = cash.Value;
  cash.object().setActive(false);  // back to its pool
  Landed(value);
}

void CashArea::Landed(int value) {
  CurrentAmount -= value;
  ShowRemaining(false);
  if (ClipPlayer* clip = Anim.get()) {
    clip->rewind();
    clip->play();
  }
  if (CurrentAmount <= 0) Finished();
}

void CashArea::ShowRemaining(bool pop) {
  if (ResourcePanel* panel = UIPanel.get())
    panel->ManualUpdate(ItemType::Cash, std::max(CurrentAmount, 0), pop);
  if (WorldBar* bar = FillBar.get())
    bar->fill =
        CashAmount > 0 ? std::clamp(1.0f - static_cast<float>(CurrentAmount) / CashAmount, 0.0f, 1.0f) : 1.0f;
}

// ---- completion ----

void CashArea::Finished() {
  if (Closed) return;
  Purchase::Forget(this);
  Unsubscribe();
  stopAllRoutines();
  Prefs::setInt(Key(), 0);
  Closed = true;

  if (TargetBuilding && Target) TargetBuilding->JustUnlocked();
  object().setActive(false);
  UnlockAreas(FocusConnected);
  if (FocusConnected && !ConnectedAreas.empty()) {
    Ref<SceneObject> first = ConnectedAreas.front();
    if (SceneObject* o = first.get())
      CameraFocusLink::SetTemporaryFocus(o, FocusDuration, Delay, [first] {
        if (SceneObject* f = first.get()) f->setActive(true);
      });
  }
  Purchase::Committed();
}

void CashArea::WatchedAD() {
  if (Closed) return;
  CurrentAmount = CalculateAmount = 0;
  Purchase::Pending(this, [this] { Finished(); });
  invoke(&CashArea::FinishedCall, 0);
}

void CashArea::UnlockAreas(bool IgnoreZero) {
  for (size_t i = IgnoreZero ? 1 : 0; i < ConnectedAreas.size(); ++i)
    if (SceneObject* o = ConnectedAreas[i].get()) o->setActive(true);
}

void CashArea::ForceValue(int Amount) {
  if (Closed) return;  // a finished area stays finished whatever the price becomes
  CurrentAmount = CalculateAmount = CashAmount = Amount;
  if (ResourcePanel* panel = UIPanel.get(); panel && panel->HasType(ItemType::Cash))
    panel->ManualUpdate(ItemType::Cash, Amount, false);
  ShowRemaining(false);
}

void CashArea::SaveData() {
  if (CalculateAmount != CashAmount) Prefs::setInt(Key(), std::max(CalculateAmount, 0));
}

}  // namespace tp
