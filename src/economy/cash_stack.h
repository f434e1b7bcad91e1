#pragma once
// CashStack: a pile of banknotes on the ground, next to a cashier. Buyers' notes fly onto its
// slots; when a carrier (a body tagged "Carrier": the player, a worker) touches its collection
// trigger, the notes are collected one by one, newest first, each credited through the currency
// manager with a flying HUD icon, and a "$" pop-up shows the total. Once started, collecting runs
// to the last note even if the carrier walks away, and takes notes that land meanwhile too.
//
// The stack owns its notes while they lie on it (CashAmount is their sum). Only that total is
// saved (WorldKey + "SavedCash", on the save broadcast); the next start rebuilds it as whole
// standard notes and deletes the key.
//
// Authoring: the collection trigger is a trigger collider on this object itself (for instance a
// BoxCollider with isTrigger over the pile, on the "Trigger" layer); the pile grows from this
// object's origin along +x, then rows towards -z, then layers upwards.

#include <string>
#include <string_view>
#include <vector>

#include "core/cached_key.h"
#include "items/grid_space.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class Cash;
class Collider;
class MoneyPopUp;

class CashStack : public Component {
 public:
  CashStack();

  // ---- authored ----
  GridCells CellsCount{4, 3, 10};  ///< slots per row (x), layers (y), rows (z); each >= 1
  Vec3 Size{0.5f, 0.1f, 0.3f};     ///< metres: the size of one slot
  float DepleteRate = 0.05f;       ///< seconds between two collected notes; >= 0
  TemplateRef PopUp;               ///< MoneyPopUp template of the total; unset: no pop-up
  HyperAudioEvent Collect_sfx;     ///< played when collecting starts
  /// Note template used to rebuild the saved pile when the scene has no customer spawner (whose
  /// CashTemplate is the standard note); may be unset.
  TemplateRef CashTemplate;

  // ---- run-time ----
  int CashAmount = 0;        ///< sum of the Value of the notes on the pile
  int promptcashAmount = 0;  ///< the total the pop-up shows when it is created

  /// The scene's standard note, the one customers pay with: the customer spawner points it at its
  /// own CashTemplate while it lives (null otherwise). A saved pile is rebuilt from it first.
  static inline const TemplateRef* SceneCashTemplate = nullptr;

  static constexpr std::string_view CashKey = "SavedCash";
  static constexpr float kPopupDelay = 0.5f;  ///< seconds after collecting starts until the pop-up
  static constexpr int kVibrateMs = 30;

  static void describe(Schema<CashStack>& s) {
    s.field("CellsCount", &CashStack::CellsCount)
        .field("Size", &CashStack::Size)
        .field("DepleteRate", &CashStack::DepleteRate)
        .min(0)
        .field("PopUp", &CashStack::PopUp)
        .field("Collect_sfx", &CashStack::Collect_sfx)
        .field("CashTemplate", &CashStack::CashTemplate);
    s.method("Deplete", &CashStack::Deplete)
        .method("Save", &CashStack::Save)
        .method("CarrierTouch", &CashStack::carrierTouch);
  }

  /// Puts `target` on the pile (the caller made it flying towards GetPos() a moment ago): the
  /// count includes it at once, and a pop-up that is up grows by its raw Value.
  virtual void AddCash(Cash& target);
  /// World point of the slot the next note takes (slots wrap around once the grid is full).
  Vec3 GetPos() const;
  /// Starts collecting, unless it already runs or the pile is empty.
  void Deplete();
  /// Shows the total pop-up, unless one is already up.
  void SpawnPrompt();
  /// The pile has been emptied by collecting: lets the interstitial manager consider an advert.
  virtual void FullDeplete();
  /// Writes CashAmount (also 0) under Key().
  void Save();

  /// WorldKey + "SavedCash".
  const std::string& Key() const;
  /// Middle of the pile's footprint in world axes (the pile's origin is its +x/-z growth corner).
  Vec3 CenterPoint() const;
  /// Notes on the pile, newest last.
  int NoteCount() const { return static_cast<int>(Cashes.size()); }
  /// The note `i` places from the bottom of the pile (0 = oldest); null when it is gone.
  Cash* NoteAt(int i) const;
  /// A collecting routine runs.
  bool IsDepleting() const { return routineRunning(CurrentDeplete); }
  /// The pop-up of the current collection, if it is up.
  MoneyPopUp* Popup() const;

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;

 protected:
  GridSpace Space;

 private:
  mutable CachedKey key_;  // Key(), kept between saves
  struct Slot {
    Ref<Cash> note;
    int value = 0;  // kept with the note so a note switched off by someone else still pays
  };
  TimedRoutine DepleteRoutine();
  void restore();
  void carrierTouch(Collider& other);
  int pendingCredit() const;  // what the notes still on the pile will credit

  std::vector<Slot> Cashes;
  RoutineHandle CurrentDeplete;
  Ref<MoneyPopUp> CurrentPopup;
};

}  // namespace tp
