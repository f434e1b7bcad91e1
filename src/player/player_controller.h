#pragma once
// PlayerController: the player's carrier — the one the touch input steers, the HUD watches and the
// save keeps per world, and whose fishing level (the player's main progress number, one for the
// whole game) opens fish, gates and features everywhere. It plugs the input into the Character on
// its object, announces catches and load changes, flashes the "full" sign, boards the ship, swaps
// the backpack for the tong tank and applies the bike and frenzy boosts. It owns the level and the
// carried load; the Character owns the body and its speed.
//
// Saved: "player_Level_" (global int, written at once by IncreaseFishingLevel) and, per world,
// WorldKey + "Player_Storage_" + kind name (int, on the save broadcast, every kind ever carried).
// One per scene: Instance() and Char are set at onCreate; the type runs early so others can
// subscribe to its events in their own onCreate.

#include <string>
#include <vector>

#include "core/item_type.h"
#include "items/carrier.h"
#include "platform/render/outline.h"
#include "platform/render/particle_system.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/animation_player.h"

namespace tp {

class CarrierPack;
class Character;

class PlayerController : public Carrier {
 public:
  static void describe(Schema<PlayerController>& s) {
    s.order(-100);
    describeCarrier(s);
    s.field("TypeData", &PlayerController::TypeData)
        .field("Maxed_obj", &PlayerController::Maxed_obj)
        .field("CharOutlines", &PlayerController::CharOutlines)
        .field("CatchCol", &PlayerController::CatchCol)
        .field("Bike", &PlayerController::Bike)
        .field("BikePS", &PlayerController::BikePS)
        .field("Back_Pack", &PlayerController::Back_Pack)
        .field("Tong_Pack", &PlayerController::Tong_Pack);
    s.method("SetPlayerCapcity", &PlayerController::SetPlayerCapcity)
        .method("IncreaseFishingLevel", &PlayerController::IncreaseFishingLevel)
        .method("BoardShip", &PlayerController::BoardShip)
        .method("ActivateTong", &PlayerController::ActivateTong)
        .method("BikeMode", &PlayerController::BikeMode)
        .method("FrenzyMode", &PlayerController::FrenzyMode)
        .method("ActivateOutline", &PlayerController::ActivateOutline)
        .method("SaveData", &PlayerController::SaveData);
  }

  static PlayerController* Instance() { return instance_.get(); }  ///< the scene's player, null when none
  static inline Character* Char = nullptr;                         ///< the Character on the player's object

  // ---- authored ----
  AssetRef TypeData;                       ///< item table for the legendary test; default the shared one
  Ref<AnimationPlayer> Maxed_obj;          ///< the "full" sign above the player
  std::vector<Ref<Outline>> CharOutlines;  ///< the player's outline
  Ref<SceneObject> CatchCol;               ///< the catch zone; uniform scale 5, 7 in a frenzy
  Ref<SceneObject> Bike;                   ///< the bike model
  Ref<ParticleSystem> BikePS;              ///< the bike's appear/disappear puff
  Ref<CarrierPack> Back_Pack;              ///< the backpack (the usual pack)
  Ref<CarrierPack> Tong_Pack;              ///< the see-through tong tank

  // ---- events, fired synchronously inside the change that caused them ----
  Event<int> OnFishingLevelIncrease;       ///< the new fishing level
  Event<ItemType> OnCatch;                 ///< a carried item was picked: its flight starts
  Event<ItemType> OnCatchReach;            ///< a picked, carried item landed in the pack
  Event<ItemType, int> OnInventoryUpdate;  ///< a count changed: the type and its new count

  // ---- state ----
  float PreNotifTime = 0;      ///< game time (s) before which the "full" flash is held back
  bool CapacityFixed = false;  ///< capacity changes are ignored (a frenzy runs)
  bool AddMode = false;        ///< a pick is in progress
  bool IsPluged = false;       ///< the input is connected
  bool IsBoarded = false;      ///< aboard the ship

  static constexpr const char* LevelKey = "player_Level_";
  /// The fishing level is 0..MaxFishingLevel: a saved level outside it (damaged or hand-edited) is
  /// held in range at load, and raises stop there.
  static constexpr int MaxFishingLevel = 10000;
  static constexpr const char* StorageSuffix = "Player_Storage_";
  static constexpr const char* FullText = "Maxed!";  ///< the HUD counter when the load is full
  static constexpr int StartCapacity = 5;
  static constexpr float CatchScale = 5, FrenzyCatchScale = 7;
  static constexpr int PlayerShop = 0;  ///< the player shop panel's index in the UI manager

  // ---- derived ----
  int FishCount() const { return InventoryItems; }
  int FishCapacity() const { return InventoryCapacity; }
  bool IsPlayer() const override { return true; }
  /// WorldKey + "Player_Storage_": the prefix of this world's carried counts.
  static std::string SaveKey();
  /// The HUD counter: "4/5" below capacity, "Maxed!" when full.
  std::string LoadText() const;

  // ---- operations ----
  /// Connects (In) or disconnects the input; KeepMovement lets the body go on moving unsteered.
  void Plug(bool In, bool KeepMovement);
  /// On every touch start (true) and end (false): asks a draining building to stop or start.
  void OnTouch(bool Move);
  /// The capacity upgrade; ignored during a frenzy.
  void SetPlayerCapcity(int Amount);
  /// Adds Level to the fishing level, saves it at once and announces the new level.
  void IncreaseFishingLevel(int Level);
  void BoardShip(bool Board);
  /// Shows the tong tank instead of the backpack (or back) and makes it the current pack.
  void ActivateTong(bool Activate);
  void BikeMode(bool Activate);
  /// Doubles and fixes the capacity, widens the zone and hooks three at once; off restores it all.
  void FrenzyMode(bool Activate);
  void ActivateOutline(bool Active);
  /// Writes every carried count under SaveKey() + the kind's name.
  void SaveData();

  // ---- Carrier ----
  bool PickItem(Item* item) override;
  void ItemReach(Item* item) override;
  void UpdateInventory(ItemType Type) override;
  void MaxPickup() override;

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void tick() override { Carrier::tick(); }

 private:
  void OnPanel(bool Open) { Plug(!Open, false); }
  void showMaxed(bool on);
  void setCatchScale(float s);
  void reapplyShop();
  int capacityBeforeFrenzy_ = StartCapacity;

 private:
  static inline Ref<PlayerController> instance_;  // weak: null once the published one is destroyed
};

/// Registers PlayerController and the carrier types it needs (packs, backpack). Idempotent.
void registerPlayerControllerTypes(TypeRegistry& r);

}  // namespace tp
