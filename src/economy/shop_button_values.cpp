/*
 * Copies the value of a button's current level into class-wide statics and, for storages and
 * workers, raises an event carrying it. Init first arranges for that event to be emptied at the
 * scene change; ShopButton::Init then reads the saved level and calls Action, so listeners already
 * present hear the restored value. The VIP chance also depends on the player's fishing level.
 */
#include "economy/shop_button_values.h"

#include "core/level_load.h"
#include "core/player_link.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"

namespace tp {

namespace {

/// The scene-change broadcast empties `event` (it is emptied itself after firing, so once a scene).
template <class E>
void clearOnSceneChange(E& event) {
  // Removing the entry keyed by &event first keeps a repeated Init from adding a second handler.
  // The lambda holds a reference, so the event must outlive it, as the static events here do.
  LevelLoad::OnSceneChange.remove(&event);
  LevelLoad::OnSceneChange.add(&event, [&event] { event.clear(); });
}

}  // namespace

void ShopButton_NSCapacity::Init() {
  clearOnSceneChange(OnCapacityIncrease);
  ShopButton::Init();
}
void ShopButton_NSCapacity::Action() {
  // The fallback is the present value, so an empty table changes nothing.
  Capacity = valueAt(CapacityLevels, Capacity);
  OnCapacityIncrease(Capacity);
}

void ShopButton_WSCapacity::Init() {
  clearOnSceneChange(OnCapacityIncrease);
  ShopButton::Init();
}
void ShopButton_WSCapacity::Action() {
  Capacity = valueAt(CapacityLevels, Capacity);
  OnCapacityIncrease(Capacity);
}

void ShopButton_WCapcity::Init() {
  clearOnSceneChange(OnCapacityIncrease);
  ShopButton::Init();
}
void ShopButton_WCapcity::Action() {
  WorkerCapactity = valueAt(CapacityLevels, 1);
  OnCapacityIncrease(WorkerCapactity);
}

void ShopButton_WSpeed::Init() {
  clearOnSceneChange(OnSpeedIncrease);
  ShopButton::Init();
}
void ShopButton_WSpeed::Action() {
  WorkerSpeed = valueAt(SpeedLevel, 7.5f);
  OnSpeedIncrease(WorkerSpeed);
}

// ---- VIP, per world ----

std::string ShopButton_VIPChance::SaveKey() const {
  return LevelLoad::WorldKey + "_VIPChance_";
}

void ShopButton_VIPChance::Action() {
  // With Minlevel 8, an unbought button uses ChanceLevels[0] and listens at fishing level 7, and
  // uses 0.8 from level 8; a bought level L gives ChanceLevels[L] at either.
  if (CurrentLevel > 0) {
    listen(false);
    CurrentMult = valueAt(ChanceLevels, 1.0f);
  } else if (PlayerLink::FishingLevel() >= Minlevel) {
    CurrentMult = ReachedMult;
  } else {
    listen(true);
    CurrentMult = valueAt(ChanceLevels, 1.0f);
  }
}

void ShopButton_VIPChance::CheckLevel(int level) {
  if (level < Minlevel) return;
  if (CurrentLevel == 0) CurrentMult = ReachedMult;
  listen(false);
}

void ShopButton_VIPChance::listen(bool on) {
  if (on == listening_) return;
  PlayerController* p = PlayerController::Instance();
  // Without a controller listening_ stays as it was, so a later Action can try again.
  if (!p) return;
  if (on)
    p->OnFishingLevelIncrease.add(this, &ShopButton_VIPChance::CheckLevel);
  else
    p->OnFishingLevelIncrease.remove(this, &ShopButton_VIPChance::CheckLevel);
  listening_ = on;
}

void ShopButton_VIPChance::onDestroy() {
  listen(false);
  ShopButton::onDestroy();
}

std::string ShopButton_VIPTip::SaveKey() const {
  return LevelLoad::WorldKey + "_VIPTip";
}

// ---- ship ----

}  // namespace tp
