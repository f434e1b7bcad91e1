/*
 * Turns input events into ship movement and forwards the catch to the player. OnBoard switches the
 * ship on or off: Plug attaches OnTouch and Move to the input manager, and those record the wanted
 * direction and speed. fixedTick then eases MoveDirection towards that direction, adds it to the
 * object's position and turns the hull. CanMove_ gates fixedTick, while plugged_ records whether
 * the handlers are attached.
 */
#include "sea/ship.h"

#include <algorithm>

#include "economy/shop_button_values.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "player/input_manager.h"
#include "player/player_controller.h"

namespace tp {
namespace {

// Turns `from` towards `to` as directions and moves its length towards theirs, by t (0..1): a
// ship at rest picks up its heading at once and its pace over 1/Acceleration seconds.
Vec3 slerpVector(const Vec3& from, const Vec3& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Each call closes the fraction t of the remaining gap in length: from 0 towards 1 with t at
  // 0.04 it gives 0.04, then 0.0784.
  const float length = glm::mix(glm::length(from), glm::length(to), t);
  if (length < 1e-6f) return Vec3(0);
  return slerpUnit(from, to, t) * length;
}

}  // namespace

PlayerController* Ship::player() const {
  return PlayerController::Instance();
}

bool Ship::HasStoreSpace() const {
  const PlayerController* p = player();
  return p && p->HasStoreSpace();
}

// The capacity is the ship's own copy, taken from the player in OnBoard. With 8 items held and a
// capacity of 10, one hooked fish still leaves room (9 < 10), two do not.
bool Ship::HasStoreSpaceForHook() const {
  const PlayerController* p = player();
  return p && p->InventoryItems + static_cast<int>(HookedFishes.size()) < InventoryCapacity;
}

void Ship::onCreate() {
  instance_ = Ref<Ship>(this);
  Carrier::onCreate();
  rb = getComponent<Rigidbody>();
}

void Ship::onStart() {
  OnBoard(false);
  MaxHookedFishes = HookedAtOnce;
}

void Ship::onDestroy() {
  Plug(false);
  if (instance_.get() == this) instance_ = {};
  Carrier::onDestroy();
}

void Ship::OnBoard(bool Active) {
  Plug(Active);
  SetCatchZoneActive(Active);  // lets every fish go when it switches off
  signalWidget(FishCol_sprite.get(), "Activate", false);
  const PlayerController* p = player();
  if (Active) {
    MaxHookedFishes = std::max(1, ShopButton_ShipCatch::CatchCount);
    if (p) InventoryCapacity = p->InventoryCapacity;
    showMaxed(!HasStoreSpace());
  } else {
    ClearCatches();
    showMaxed(false);
  }
  HookedFishes.clear();
  DesiredDirection = MoveDirection = Vec3(0);
  Speed_ = 0;
}

void Ship::Plug(bool In) {
  CanMove_ = In;
  // Stops a repeated call from adding the handlers twice. Without an input manager plugged_ stays
  // false, so a later Plug(true) tries again.
  if (In == plugged_) return;
  InputManager* input = InputManager::Instance();
  if (!input) {
    plugged_ = false;
    return;
  }
  plugged_ = In;
  if (In) {
    input->OnDrag.add(this, &Ship::OnTouch);
    input->Drag.add(this, &Ship::Move);
  } else {
    input->OnDrag.remove(this, &Ship::OnTouch);
    input->Drag.remove(this, &Ship::Move);
  }
}

void Ship::OnTouch(bool Touch) {
  DesiredDirection = MoveDirection = Vec3(0);
  IsTouching_ = Touch;
}

void Ship::Move(Vec3 Direction, float SpeedMultiplier) {
  if (Rigidbody* body = rb.get()) body->setVelocity(Vec3(0));
  DesiredDirection = Vec3(Direction.x, 0, Direction.z);  // the ship stays on the water
  Speed_ = MoveSpeed * ShopButton_ShipSpeed::SpeedMultiplier * std::max(0.0f, SpeedMultiplier);
}

bool Ship::PickItem(Item* item) {
  const bool ok = Carrier::PickItem(item);
  if (PlayerController* p = player()) GiveToCarrier(p);
  // Set half a second ahead, so MaxPickup stays quiet for 1.5 s after a pick: a pick at 10 s
  // stores 10.5, and the notice can play only after 11.5.
  PreNotifTime = static_cast<float>(Time::time) + 0.5f;
  showMaxed(!HasStoreSpace());
  return ok;
}

void Ship::MaxPickup() {
  const float now = static_cast<float>(Time::time);
  if (now - PreNotifTime <= 1.0f) return;
  if (AnimationPlayer* sign = Maxed_obj.get()) sign->Notif();
  PreNotifTime = now;
}

void Ship::showMaxed(bool on) {
  AnimationPlayer* sign = Maxed_obj.get();
  if (!sign || sign->IsActive() == on) return;  // closing a hidden sign would replay its clip
  sign->Activate(on);
}

void Ship::fixedTick() {
  if (!CanMove_) return;
  const float dt = Time::fixedDelta;
  MoveDirection = slerpVector(MoveDirection, DesiredDirection, Acceleration * dt);
  if (IsTouching_ && glm::dot(MoveDirection, MoveDirection) > 1e-8f)
    FacingDirection_ = glm::normalize(MoveDirection);

  SceneObject& o = object();
  Vec3 pos = o.position() + MoveDirection * Speed_ * dt;
  if (KeepOnSea) {
    // std::clamp needs its lower bound first, so ordering the corners on each axis lets SeaMin and
    // SeaMax be given either way round.
    pos.x = std::clamp(pos.x, std::min(SeaMin.x, SeaMax.x), std::max(SeaMin.x, SeaMax.x));
    pos.z = std::clamp(pos.z, std::min(SeaMin.z, SeaMax.z), std::max(SeaMin.z, SeaMax.z));
  }
  o.setPosition(pos);

  SceneObject* hull = Graphics.get();
  if (!hull || !IsTouching_) return;
  const Vec3 fwd = hull->forward();
  const float distance = glm::length(fwd - FacingDirection_);
  // Also keeps the division below away from zero. For a half turn distance is 2, so RotationSpeed
  // 3 and a 0.02 s step give t = 0.03.
  if (distance <= 0.01f) return;
  // about RotationSpeed of direction change per second, however far the hull has to turn
  const Vec3 turned = slerpUnit(fwd, FacingDirection_, RotationSpeed / distance * dt);
  hull->setRotation(lookRotation(turned, kUp));
}

}  // namespace tp
