#pragma once
// Storage: a tank that keeps fish of any kinds until the player fetches them. A worker storage is
// filled by hired workers pouring their catch in (CollectWorker); a net storage by its
// fish-gathering net (FishGatherer) with golden fish. The player walking into its zone is handed the
// fish one every DepleteRate seconds, as many as the bag has room for (golden fish need no room:
// they turn into cash when taken). A worker standing in the zone with fish pours them in as soon as
// there is room and nobody else is pouring (one who came in while another poured, or napped there
// while the storage was full), not only when it steps in.
//
// The storage owns its content (oldest first) and its saved record; its capacity StorageMax is the
// class-wide Capacity of the matching upgrade (ShopButton_WSCapacity for Worker,
// ShopButton_NSCapacity for Net), read at onStart and followed on every later purchase.
//
// Saved: WorldKey + the object's "guid" (36 characters, authored in the scene), a JSON text
// {"m_keys": [ItemType numbers], "m_values": [counts]}, kinds in the order each first occurs in the
// content. Fish handed to the player whose value has not reached the wallet yet (a golden fish
// flying, its cash icon flying) are still saved here, so a save at any moment holds each fish in
// exactly one place: the storage, the bag or the wallet. The next start makes the fish again; the
// loaded content is not cut to StorageMax. A fish the game cannot show (a kind with no template, an
// old save's unknown number, more than kMaxShown) stays in the record and the count.
//
// Hook order: onStart reads the capacity, then the saved record; the upgrade panel's InitShop runs
// 0.05 s after the UI manager starts and may raise the capacity then (the net's catch-up waits
// 0.11 s for it).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/item_type.h"
#include "fish/fish_spawner.h"
#include "fish/tank_calculator.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"
#include "ui/text_panel.h"

namespace tp {

class Carrier;
class Collider;
class Fish;
class ItemTypeData;

/// Which capacity upgrade sets a storage's StorageMax. Saved by number in no file; scenes name it.
enum class StorageType : int32_t { Worker = 0, Net = 1 };
template <>
struct EnumNames<StorageType> {
  static const std::vector<std::pair<std::string, StorageType>>& entries();
};

/// One storage's content counted per kind, in the saved record's order.
struct StorageRecord {
  std::vector<std::pair<int, int>> counts;  ///< (ItemType number, fish), kinds unique, counts > 0

  /// {"m_keys": [...], "m_values": [...]}; both empty for no fish.
  std::string toJson() const;
  /// Reads a saved text. A damaged text gives nullopt and `why`; a pair with a count of 0 or less is
  /// dropped; arrays of different lengths are read up to the shorter one (`why` says so).
  static std::optional<StorageRecord> fromJson(const std::string& text, std::string* why);
  int total() const;
};

class Storage : public Component {
 public:
  // ---- authored ----
  Ref<TankCalculator> Tank;  ///< where the fish swim; default the first one in the children
  StorageType Type = StorageType::Worker;
  float DepleteRate = 0.15f;   ///< seconds between two fish handed over or taken in, >= 0
  Ref<FishSpawner> Spawner;    ///< makes the fish inside Tank; default the one on this object
  AssetRef Data;               ///< the item table ("asset:items"); the game's table when absent
  Ref<TextPanel> textPanel;    ///< shows "held/StorageMax"; may be absent
  std::vector<Vec3> StandPos;  ///< offsets from the storage where workers stand; none: the storage itself
  bool CollectWorker = false;  ///< carriers other than the player may pour fish in
  Ref<TriggerZone> Zone;       ///< the give/collect zone; default the first TriggerZone in the children

  // ---- run-time ----
  std::vector<Ref<Fish>> CurrentFishs;  ///< the fish in the tank, oldest first
  RoutineHandle CurrentCollect;         ///< pouring from a worker; invalid when none
  RoutineHandle CurrentGive;            ///< handing to the player; invalid when none
  Ref<Carrier> CurrentContainer;        ///< the worker being emptied

  static constexpr int kMaxShown = 500;  ///< fish made in one tank at most; the rest wait in the record
  static constexpr int kCollectVibrationMs = 12;
  static constexpr float kFlightSizeIncrease = 0.3f;
  static constexpr float kFlightArcHeight = 9;  ///< metres, apex of a poured fish's flight

  static void describe(Schema<Storage>& s) {
    s.field("Tank", &Storage::Tank)
        .field("Type", &Storage::Type)
        .field("DepleteRate", &Storage::DepleteRate)
        .min(0)
        .field("Spawner", &Storage::Spawner)
        .field("Data", &Storage::Data)
        .field("textPanel", &Storage::textPanel)
        .field("StandPos", &Storage::StandPos)
        .field("CollectWorker", &Storage::CollectWorker)
        .field("Zone", &Storage::Zone);
    s.method("SaveData", &Storage::SaveData).method("UpdateTextPanel", &Storage::UpdateTextPanel);
  }

  // ---- content ----
  /// Puts the fish in the tank (it swims in Tank, cannot be caught) at the end of the content.
  /// The capacity is not checked: callers do (Space, IsFilled).
  void AddFish(Fish& fish);
  /// A fish is in the tank to hand over.
  bool HasFish() const;
  /// Removes and returns the oldest fish. Only when HasFish().
  Fish* GetFish();
  /// Fish held, those in the record the tank cannot show included.
  int FishCount() const;
  /// StorageMax minus the fish held (negative when a save held more than the capacity).
  int Space() const { return StorageMax - FishCount(); }
  bool IsFilled() const { return FishCount() >= StorageMax; }
  int Capacity() const { return StorageMax; }
  /// The count of one kind held (shown or not).
  int CountOf(ItemType kind) const;

  /// Where a worker stands: the storage's position plus one of StandPos, uniformly at random.
  Vec3 GetStandPos() const;
  /// The capacity (the upgrade's OnCapacityIncrease calls it); refreshes the display.
  void SetStorageMax(int Amount);
  void UpdateTextPanel();

  bool Giving() const { return routineRunning(CurrentGive); }
  bool Collecting() const { return routineRunning(CurrentCollect); }

  /// The content as it would be saved now.
  StorageRecord Record() const;
  /// WorldKey + the object's guid.
  std::string SaveKey() const;
  void SaveData();

  /// The net storage or worker storage capacity now (the upgrade's class-wide value).
  static int UpgradeCapacity(StorageType type);

  void onCreate() override;
  void onStart() override;
  /// Switched off, the fish go back to their pool: the storage keeps their kinds and makes them
  /// again when switched on.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void zoneEnter(Collider& other);
  void zoneStay(Collider& other);
  TimedRoutine give(Carrier& player);
  TimedRoutine collect();
  void sendFlying(Fish& fish);
  Fish* make(ItemType kind);
  void load(const StorageRecord& record);
  void park(ItemType kind, int count);
  void parkNumber(int number, int count);
  void showParked();
  void credited(ItemType kind);
  ItemTypeData* table() const;

  int StorageMax = 20;
  std::vector<std::pair<int, int>> parked_;  // (ItemType number, count) held but not in the tank
  std::vector<std::pair<int, int>> handed_;  // consumable fish given whose value has not arrived
  Subscription zone_;
  Subscription stay_;
  Subscription capacity_;
  Subscription save_;
  bool started_ = false;
};

}  // namespace tp
