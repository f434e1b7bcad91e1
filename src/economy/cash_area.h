#pragma once
// CashArea: a pay-to-unlock spot on the ground with a price label. While the player stands still
// inside it, the player's cash streams into it as flying notes; when the whole price has landed the
// area switches itself off, unlocks its Target (an ISpendable: an aquarium, a gate, a building…)
// and switches on its ConnectedAreas, usually the next areas of the chain.
//
// The area owns what is left to pay, counted twice: CalculateAmount drops when a note is sent
// (the cash has left the player), CurrentAmount when it lands. The save keeps CalculateAmount, so
// a note in flight at a save counts as paid. Once the whole price has left the player the purchase
// is pending (Purchase): it completes when the last note lands, or at once when a save comes
// first, so a save never holds the area paid without its target's JustUnlocked; a save follows
// every completion. Saved: WorldKey + the Guid object's identifier +
// "Cash" (int, the remaining price; 0 once finished), written on the save broadcast and on
// completion, read at onCreate.
//
// Hook order that matters: onCreate reads the save, onStart tells the target Unlock(done) once and
// shows or hides the area; the price experiments (CashAreaABTest) may ForceValue in between.

#include <string>
#include <vector>

#include "core/cached_key.h"
#include "economy/resource_panel.h"
#include "platform/physics/trigger_zone.h"
#include "platform/render/world_bar.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/curve.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Carrier;
class Cash;
class ClipPlayer;
class Collider;
class IItemContainer;
class ISpendable;

class CashArea : public Component {
 public:
  // ---- authored ----
  int CashAmount = 100;           ///< full price in cash, >= 0 (the price experiments may override it)
  Ref<Component> Target;          ///< what the area unlocks; must implement ISpendable
  TemplateRef CashTemplate;       ///< the Cash note flying from the player into the area
  float CashSpawnRate = 0.2f;     ///< seconds between two notes sent, > 0
  Ref<SceneObject> CollectPoint;  ///< where the notes land; default the area's own object
  Ref<ResourcePanel> UIPanel;     ///< the price label; gets one cash tab showing what is left
  Curve VPCCurve;  ///< note number (0, 1, 2…) -> largest value of that note; values below 1 count as 1
  Ref<ClipPlayer> Anim;         ///< rewound and played each time a note lands; may be unset
  bool FocusConnected = false;  ///< when done, the camera moves to the first connected area
  float FocusDuration = 1.5f;   ///< seconds of that camera move
  float Delay = 0.2f;           ///< seconds after panels close before that camera move
  /// The object whose persistent identifier (36-character hyphenated text) keys the save; default
  /// the area's own object. Every area of a world needs its own.
  Ref<SceneObject> Guid;
  std::vector<Ref<SceneObject>> ConnectedAreas;  ///< switched on when this area is done
  Ref<WorldBar> FillBar;  ///< shows the part of the price that has landed (0-1); may be unset
  /// The zone the player stands in; default the first TriggerZone on the object or its children.
  Ref<TriggerZone> Zone;

  static constexpr const char* KeySuffix = "Cash";
  /// Every area's spending is reported under this name, whatever it unlocks.
  static constexpr const char* SpendName = "Aquarium";

  static void describe(Schema<CashArea>& s) {
    s.field("CashAmount", &CashArea::CashAmount)
        .min(0)
        .field("Target", &CashArea::Target)
        .field("CashTemplate", &CashArea::CashTemplate)
        .field("CashSpawnRate", &CashArea::CashSpawnRate)
        .above(0)
        .field("CollectPoint", &CashArea::CollectPoint)
        .field("UIPanel", &CashArea::UIPanel)
        .field("VPCCurve", &CashArea::VPCCurve)
        .field("Anim", &CashArea::Anim)
        .field("FocusConnected", &CashArea::FocusConnected)
        .field("FocusDuration", &CashArea::FocusDuration)
        .field("Delay", &CashArea::Delay)
        .min(0)
        .field("Guid", &CashArea::Guid)
        .field("ConnectedAreas", &CashArea::ConnectedAreas)
        .field("FillBar", &CashArea::FillBar)
        .field("Zone", &CashArea::Zone);
    s.method("WatchedAD", &CashArea::WatchedAD)
        .method("SaveData", &CashArea::SaveData)
        .method("ForceValue", &CashArea::ForceValue);
  }

  // ---- reads ----
  /// WorldKey + identifier + "Cash".
  const std::string& Key() const;
  /// The area has been paid into: its key is saved, or part of the price has been sent.
  bool IsTouched() const;
  int GetCurrentAmount() const { return CurrentAmount; }      ///< remaining, by landed notes
  int GetCalculateAmount() const { return CalculateAmount; }  ///< remaining, by notes sent
  bool IsClosed() const { return Closed; }
  /// The player's container while the player is inside; null otherwise.
  IItemContainer* GetCurrentContainer() const;
  /// The payment routine runs (the player stands still inside).
  bool IsPaying() const { return routineRunning(CurrentDepletion); }

  // ---- operations ----
  /// The player's OnDeplete while inside: true (the player stands still) starts paying, false
  /// (the player moves) stops it. Notes already flying still land and count.
  void StartDepletion(IItemContainer* container, bool Deplete_);
  /// A note has landed: it is switched off and its value counts; the last one finishes the area.
  void GetMoney(Cash& cash);
  /// Completion: the target's JustUnlocked, the area off, its connected areas on, a save asked for
  /// (Purchase::Committed). Once only.
  virtual void Finished();
  /// Completion for free after a rewarded advert, one frame later (never inside the caller).
  void WatchedAD();
  /// Switches on every connected area, from index 1 when `IgnoreZero` (the camera reveals the first).
  virtual void UnlockAreas(bool IgnoreZero);
  /// The price experiments set the price: both remaining amounts and the price become `Amount`,
  /// and a label already shown says so.
  void ForceValue(int Amount);
  /// The save broadcast: the remaining price, when any of it has been paid.
  void SaveData();

  void onCreate() override;
  void onStart() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  void TriggerEnter(Collider& other);
  void TriggerExit(Collider& other);
  void Unsubscribe();

  /// The remaining price by notes sent, also before the area first came alive (then read from
  /// the save, as onCreate will).
  int RemainingPrice() const;

  int CalculateAmount = 0;  ///< remaining price counted by notes sent

 private:
  mutable CachedKey key_;  // Key(), kept between saves
  TimedRoutine Deplete();
  /// Value of note `i` by the curve: truncated, at least 1.
  int CurveValue(int i) const;
  void Landed(int value);
  void ShowRemaining(bool pop);
  void FinishedCall() { Finished(); }

  int CurrentAmount = 0;  // remaining price counted by landed notes
  ISpendable* TargetBuilding = nullptr;
  Ref<Carrier> CurrentContainer;  // the player while inside
  Ref<Collider> currentBody_;     // the player's body that entered
  RoutineHandle CurrentDepletion;
  bool Closed = false;
  bool loaded_ = false;        // onCreate has read the save
  Subscription save_;          // LevelLoad::OnSaveData
  Subscription enter_, exit_;  // the zone's OnEnter and OnExit
};

}  // namespace tp
