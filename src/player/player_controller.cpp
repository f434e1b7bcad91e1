/*
 * Ties the player's input, carried load, fishing level and boosts together. onCreate() publishes
 * the instance and lends PlayerLink pointers into this object, which onDestroy() takes back;
 * onStart() connects the input and reloads the saved counts. UpdateInventory() is the common point
 * for load and capacity changes, refreshing the sign and raising the events. Boarding, panels and
 * start-up all switch the input through Plug(), whose single flag means the latest call decides.
 */
#include "player/player_controller.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "core/player_link.h"
#include "items/carrier_module.h"
#include "items/carrier_pack.h"
#include "items/item.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/outline.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "player/input_manager.h"
#include "services/services.h"
#include "ui/animation_player.h"
#include "ui/ui_manager.h"

namespace tp {

std::string PlayerController::SaveKey() {
  return LevelLoad::WorldKeyed(StorageSuffix);
}

std::string PlayerController::LoadText() const {
  if (!HasStoreSpace()) return FullText;
  return fmt::format("{}/{}", InventoryItems, InventoryCapacity);
}

// ---- lifecycle ----

void PlayerController::onCreate() {
  Carrier::onCreate();
  instance_ = this;
  Char = getComponent<Character>();
  FishingLevel = Prefs::getInt(LevelKey, 0);
  // A value out of range is corrected in memory only; the stored one stays until
  // IncreaseFishingLevel() next writes it.
  if (FishingLevel < 0 || FishingLevel > MaxFishingLevel) {
    const int held = std::clamp(FishingLevel, 0, MaxFishingLevel);
    spdlog::warn("prefs: \"{}\" holds {}, outside the fishing levels 0 to {}; using {}", LevelKey,
                 FishingLevel, MaxFishingLevel, held);
    FishingLevel = held;
  }
  // These are addresses of this object's own members, so they are valid only while it lives;
  // onDestroy() ends the link with Detach().
  PlayerLink::Attach({.Owner = this,
                      .Container = this,
                      .FishingLevel = &FishingLevel,
                      .InventoryItems = &InventoryItems,
                      .InventoryCapacity = &InventoryCapacity,
                      .OnCatch = &OnCatch,
                      .OnCatchReach = &OnCatchReach,
                      .OnInventoryUpdate = &OnInventoryUpdate,
                      .Plug = [this](bool In, bool KeepMovement) { Plug(In, KeepMovement); }});
  // Looks the player up on each call instead of capturing this, so it answers 0 once the instance
  // is gone.
  UIManager::PlayerFishingLevel = [] { return Instance() ? Instance()->FishingLevel : 0; };
}

void PlayerController::onStart() {
  Plug(true, false);
  LevelLoad::OnSaveData.add(this, &PlayerController::SaveData);
  if (UIManager* ui = UIManager::Instance()) ui->OnOpenPanel.add(this, &PlayerController::OnPanel);
  InventoryCapacity = StartCapacity;
  const std::string prefix = SaveKey();
  for (int n = 0; n < kItemTypeCount; ++n) {
    const auto type = static_cast<ItemType>(n);
    const std::string key = prefix + std::string(itemTypeName(type));
    // Kinds never saved in this world, and saved counts of zero or less, add nothing to the load.
    if (!Prefs::hasKey(key)) continue;
    if (int count = Prefs::getInt(key, 0); count > 0) AddToInventory(type, count);
  }
  // Lets subscribers catch up with the saved level; level 0 is not announced.
  if (FishingLevel != 0) OnFishingLevelIncrease(FishingLevel);
  if (UIManager* ui = UIManager::Instance()) ui->UpdatePlayerLevel();  // the badge shows the saved level
  BikeMode(false);
}

void PlayerController::onDestroy() {
  Carrier::onDestroy();
  LevelLoad::OnSaveData.remove(this, &PlayerController::SaveData);
  if (UIManager* ui = UIManager::Instance()) ui->OnOpenPanel.remove(this, &PlayerController::OnPanel);
  Plug(false, false);
  // If another player has published itself since, its instance, Char and level callback must
  // survive this one's destruction.
  if (instance_ == this) {
    instance_.reset();
    Char = nullptr;
    UIManager::PlayerFishingLevel = nullptr;
  }
  PlayerLink::Detach(this);
}

// ---- input ----

void PlayerController::Plug(bool In, bool KeepMovement) {
  // Repeated calls stop here, so the handlers are not subscribed twice. It also means KeepMovement
  // counts only when the connection really changes.
  if (IsPluged == In) return;
  IsPluged = In;
  Character* ch = getComponent<Character>();
  if (InputManager* input = InputManager::Instance()) {
    if (In) {
      if (ch) input->OnDrag.add(ch, &Character::SetMove);
      input->OnDrag.add(this, &PlayerController::OnTouch);
      if (ch) input->Drag.add(ch, &Character::Move);
    } else {
      if (ch) input->OnDrag.remove(ch, &Character::SetMove);
      input->OnDrag.remove(this, &PlayerController::OnTouch);
      if (ch) input->Drag.remove(ch, &Character::Move);
    }
  }
  if (ch) {
    ch->SetMove(In);  // halts the figure if it still takes input
    ch->SetCanMove(In || KeepMovement, In);
  }
}

void PlayerController::OnTouch(bool Move) {
  // The flag is inverted on the way: a touch start sends false and a touch end sends true.
  if (!OnDeplete().empty()) OnDeplete()(this, !Move);
}

// ---- load ----

bool PlayerController::PickItem(Item* item) {
  if (!item) return false;
  ItemTypeData* table = TypeData ? ItemTypeData::For(TypeData) : ItemTypeData::Shared();
  if (table && table->IsLegendary(item->Type))
    Services::analytics().DesignEvent("Catch_Rare_Fish:" + std::string(itemTypeName(item->Type)));
  // UpdateInventory() reads AddMode to tell a pick from other load changes, so the flag must be
  // set around the base call and cleared whether or not the pick succeeded.
  AddMode = true;
  const bool ok = Carrier::PickItem(item);
  AddMode = false;
  return ok;
}

void PlayerController::ItemReach(Item* item) {
  if (!item) return;
  const ItemType type = item->Type;  // the pack may switch the item off
  Carrier::ItemReach(item);
  OnCatchReach(type);
}

void PlayerController::UpdateInventory(ItemType Type) {
  if (!IsBoarded) {
    // The time is set half a second ahead, so MaxPickup() stays quiet for 1.5 s after a change: at
    // time 10 it stores 10.5, and the sign can flash only after 11.5.
    PreNotifTime = Time::time + 0.5f;
    showMaxed(!HasStoreSpace());
    if (Character* ch = getComponent<Character>()) ch->SwimSpeedMultiplier = HasStoreSpace() ? 0.5f : 0.65f;
  }
  // SetPlayerCapcity() and FrenzyMode() also come through here without a pick, and they must not
  // announce a catch.
  if (AddMode) OnCatch(Type);
  OnInventoryUpdate(Type, ItemCount(Type));
}

void PlayerController::MaxPickup() {
  // After a flash PreNotifTime is the current time, so further attempts with a full load flash at
  // most about once a second.
  if (Time::time - PreNotifTime <= 1.0f) return;
  if (AnimationPlayer* sign = Maxed_obj.get()) sign->Notif();
  PreNotifTime = Time::time;
}

void PlayerController::showMaxed(bool on) {
  AnimationPlayer* sign = Maxed_obj.get();
  if (!sign || sign->IsActive() == on) return;  // closing a hidden sign would replay its clip
  sign->Activate(on);
}

void PlayerController::SetPlayerCapcity(int Amount) {
  if (CapacityFixed) return;
  InventoryCapacity = Amount;
  // No count changes here; the call is made to refresh the sign and the listeners, and the type
  // merely fills the argument.
  UpdateInventory(ItemType::ClownFish);
}

void PlayerController::IncreaseFishingLevel(int Level) {
  // The sum is taken in 64 bits so that a huge Level cannot overflow before the clamp. From 9990 a
  // raise of 25 stops at 10000, and a negative Level stops at 0.
  FishingLevel = static_cast<int>(std::clamp<int64_t>(int64_t{FishingLevel} + Level, 0, MaxFishingLevel));
  Prefs::setInt(LevelKey, FishingLevel);
  OnFishingLevelIncrease(FishingLevel);
  // The HUD badge tells the player why deeper fish will not bite yet. A showcase panel updates it
  // when it closes, after presenting the new kind; without one it follows at once.
  if (UIManager* ui = UIManager::Instance(); ui && !ui->SCPanel) ui->UpdatePlayerLevel();
}

void PlayerController::SaveData() {
  std::string key = SaveKey();  // the prefix, then each kind's name in its place
  const size_t prefix = key.size();
  // An entry whose count has dropped to zero is written too; skipping it would bring the older
  // saved count back at the next load.
  for (const auto& [type, count] : Items) {
    key.resize(prefix);
    key += itemTypeName(type);
    Prefs::setInt(key, count);
  }
}

// ---- modes ----

void PlayerController::BoardShip(bool Board) {
  if (Character* ch = getComponent<Character>()) ch->BoardedShip(Board, Bike);
  IsBoarded = Board;
  Plug(!Board, false);
  // UpdateInventory() leaves the sign alone while IsBoarded is set, so its state is worked out
  // afresh when the player leaves the ship.
  showMaxed(!Board && !HasStoreSpace());
}

void PlayerController::ActivateTong(bool Activate) {
  CarrierPack* shown = Activate ? Tong_Pack.get() : Back_Pack.get();
  CarrierPack* hidden = Activate ? Back_Pack.get() : Tong_Pack.get();
  // A pack on the player's own object is switched as a component, never by hiding the player.
  auto show = [this](CarrierPack* p, bool on) {
    if (!p) return;
    if (&p->object() == &object())
      p->setEnabled(on);
    else
      p->object().setActive(on);
  };
  // Hiding comes before showing, so if both fields name the same pack it ends up visible.
  show(hidden, false);
  show(shown, true);
  // With the wanted pack unset, CurrentPack keeps its previous value instead of becoming null.
  if (shown) CurrentPack = shown;
}

void PlayerController::BikeMode(bool Activate) {
  if (SceneObject* bike = Bike.get()) {
    // The puff plays only on a real change, so the BikeMode(false) in onStart() makes none when
    // the bike is already hidden.
    if (bike->activeSelf() != Activate)
      if (ParticleSystem* ps = BikePS.get()) ps->play();
    bike->setActive(Activate);
  }
  if (Character* ch = getComponent<Character>()) ch->Bike(Activate);
  if (!Activate) reapplyShop();
}

void PlayerController::FrenzyMode(bool Activate) {
  Character* ch = getComponent<Character>();
  if (Activate) {
    if (CapacityFixed) return;  // already on: doubling twice would quadruple the capacity
    capacityBeforeFrenzy_ = InventoryCapacity;
    InventoryCapacity *= 2;
    UpdateInventory(ItemType::ClownFish);
    if (ch) ch->Frenzy(true);
    // From here SetPlayerCapcity() is ignored, so an upgrade cannot overwrite the doubled
    // capacity.
    CapacityFixed = true;
    setCatchScale(FrenzyCatchScale);
    MaxHookedFishes = 3;
    return;
  }
  // The flag must be cleared before SetPlayerCapcity() below, which would otherwise return early,
  // so its old value is kept here. A capacity of 8 goes to 16 and back to 8; switching off a
  // frenzy that never ran leaves the capacity alone.
  const bool wasOn = CapacityFixed;
  CapacityFixed = false;
  setCatchScale(CatchScale);
  if (ch) ch->Frenzy(false);
  MaxHookedFishes = 1;
  // The bought capacity comes back through the shop panel; without one, the capacity from before.
  if (wasOn) SetPlayerCapcity(capacityBeforeFrenzy_);
  reapplyShop();
}

void PlayerController::ActivateOutline(bool Active) {
  for (const Ref<Outline>& o : CharOutlines)
    if (Outline* line = o.get()) line->on = Active;
}

void PlayerController::setCatchScale(float s) {
  if (SceneObject* zone = CatchCol.get()) zone->setLocalScale(Vec3(s));
}

void PlayerController::reapplyShop() {
  if (UIManager* ui = UIManager::Instance()) ui->RefreshShopPanel(PlayerShop);
}

void registerPlayerControllerTypes(TypeRegistry& r) {
  registerCarrierTypes(r);
  r.add<PlayerController>("PlayerController");
}

}  // namespace tp
