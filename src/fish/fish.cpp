// Fish behaviour. The order of a physics step (fixedTick, only while CanMove and with a tank):
//   1. the heading turns towards the target heading (RotateSpeed x RotateSpeedMultiplier per second)
//   2. the fish moves along it and its model looks along it
//   3. with a DynamicHeight tank it eases towards the water height or an obstacle top under it
//   4. leaving the volume forces a new heading back in and a fast turn (the tank's EdgeToughness);
//      in a Walled tank, a fish still outside whose heading points away from a wall it has since
//      passed turns straight back in
//   5. it may start a jump: not while frightened, not during another jump, only after the cool-down
//      and only if the point Range ahead is still in the tank.
#include "fish/fish.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "core/particle_pool.h"
#include "fish/tank_calculator.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_bar.h"
#include "platform/render/world_label.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "ui/setting.h"

namespace tp {

namespace {

constexpr float kFleeAngleOffset = 140;      // a frightened fish heads within +-40 degrees of straight away
constexpr float kOutsideDelayFactor = 0.3f;  // outside the volume headings are re-picked sooner
constexpr float kResetRotationDelay = 2;     // seconds of fast turning after leaving the volume
constexpr float kResetRotationRetry = 1;
constexpr float kCalmDownDelay = 0.5f;
constexpr float kDropOutlineSeconds = 3;
constexpr float kCatchSplashHeight = -0.85f;  // just under the sea surface
constexpr int kCatchVibrationMs = 12;
constexpr float kFullFear = 100;  // blend weight of a fish that landed with a fright

float randomIn(const Vec2& range) {
  return Random::range(range.x, range.y);
}

Vec3 horizontal(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

// Turns unit vector `from` towards unit vector `to` by the fraction t of the angle between them
// (t clamped to 0..1), keeping unit length. Opposite vectors turn about the vertical.
Vec3 slerpDirection(const Vec3& from, const Vec3& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float d = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
  if (d > 0.9995f) return glm::normalize(from + (to - from) * t);
  const float angle = std::acos(d);
  Vec3 axis = glm::cross(from, to);
  if (glm::dot(axis, axis) < 1e-10f) axis = kUp;  // exactly opposite
  return glm::normalize(glm::angleAxis(angle * t, glm::normalize(axis)) * from);
}

}  // namespace

SceneObject& Fish::graphics() {
  SceneObject* g = Graphics.get();
  return g ? *g : object();
}

SceneObject& Fish::GetTransform() {
  return object();
}

// ---- placing ----

void Fish::SetTank(TankCalculator* tank) {
  CanJump = CanJump_ && tank && tank->IsJumpAllowed;
  Tank = tank;
  cancelInvoke();
  if (tank) RandomiseDirection();
}

void Fish::RandomiseDirection() {
  TankCalculator* tank = Tank.get();
  if (!tank) return;  // the tank went away with its scene; the fish keeps its last heading
  const Vec3 pos = object().position();
  FishMoveData data = tank->CheckDirection(pos);
  Vec3 d = data.Direction;
  float offset = data.AngleOffset;
  if (data.IsInside && IsInFear()) {
    if (Carrier* ship = FearShip.get()) {
      const Vec3 away = horizontal(pos - ship->object().position());
      if (glm::dot(away, away) > 1e-8f) d = glm::normalize(away);
    }
    offset = kFleeAngleOffset;
  }
  const float spread = 180 - offset;
  const float turn = glm::radians(Random::range(-spread, spread));
  TargetMoveDirection = glm::normalize(glm::angleAxis(turn, kUp) * d);
  if (data.IsInside) RotateSpeed = randomIn(RotateSpeedRange) * (IsInFear() ? 2.0f : 1.0f);
  const float delay = (data.IsInside ? 1.0f : kOutsideDelayFactor) * randomIn(RandomiseDelayRange);
  invoke(&Fish::RandomiseDirection, delay);
}

void Fish::ForceRandomise() {
  cancelInvoke(&Fish::RandomiseDirection);
  RandomiseDirection();
}

void Fish::ResetRotationSpeed() {
  if (!IsInTank) {
    invoke(&Fish::ResetRotationSpeed, kResetRotationRetry);
    return;
  }
  RotateSpeed = randomIn(RotateSpeedRange);
}

// ---- swimming ----

void Fish::fixedTick() {
  TankCalculator* tank = Tank.get();
  if (!CanMove || !tank) return;
  const float dt = Time::delta;  // the fixed step inside fixedTick

  MoveDirection =
      slerpDirection(MoveDirection, TargetMoveDirection, RotateSpeed * RotateSpeedMultiplier * dt);
  Vec3 pos =
      object().position() + MoveDirection * (MoveSpeed * tank->TankSpeedMultiplier * SpeedMultiplier * dt);
  graphics().setRotation(lookRotation(MoveDirection, kUp));

  if (tank->DynamicHeight) {
    float h = pos.y;
    const bool onWater = tank->IsOnWaterHeight(pos, h);
    if (Animator* a = Anim.get()) a->setInt("Locomotion", onWater ? 0 : 1);
    pos.y += (h - pos.y) * std::clamp(10 * dt, 0.0f, 1.0f);
  }
  object().setPosition(pos);

  const bool in = tank->IsInTank(pos);
  if (in != IsInTank) {
    IsInTank = in;
    if (!in) {
      ForceRandomise();
      RotateSpeed = tank->EdgeToughness;
      cancelInvoke(&Fish::ResetRotationSpeed);
      invoke(&Fish::ResetRotationSpeed, kResetRotationDelay);
    }
  } else if (!in && tank->Walled) {
    // still outside and now past a second wall (out through the front, then along it past a
    // side): the heading picked at the first one leads further out, so it turns straight back in
    // (no random pick: the next heading change comes when it was due)
    const Vec3 back = tank->CheckDirection(pos).Direction;
    if (glm::dot(TargetMoveDirection, back) < 0) TargetMoveDirection = back;
  }
  Jump();
}

void Fish::Jump() {
  TankCalculator* tank = Tank.get();
  if (!CanJump || IsInFear() || jumping_ || !tank || Time::time <= JumpTime) return;
  if (!tank->IsInTank(object().position() + MoveDirection * Range)) return;
  JumpTime = static_cast<float>(Time::time) + randomIn(CoolDownRange);
  CurrentJump = startRoutine(jumpRoutine());
}

TimedRoutine Fish::jumpRoutine() {
  jumping_ = true;
  jumpSavedSpeed_ = MoveSpeed;
  if (Animator* a = Anim.get()) {
    a->setTrigger("Jump");
    a->setInt("JumpType", Random::range(0, 2));
  }
  RotateSpeedMultiplier = 0;
  MoveSpeed *= JumpSpeedMultiplier;
  co_await seconds(Duration);
  endJump();
}

// A jump cut short (the fish switched off mid-air) is ended by hand, or the pooled fish would keep
// its jump speed for good.
void Fish::endJump() {
  if (!jumping_) return;
  jumping_ = false;
  RotateSpeedMultiplier = 1;
  MoveSpeed = jumpSavedSpeed_;
}

// ---- fear ----

void Fish::GotInRadious(Carrier* ship) {
  if (ShipCount++ == 0) {
    FearShip = ship;
    if (ship && ship->FishingLevel < FishLevel) setLock(true);
  }
  ForceRandomise();
  SpeedMultiplier = FleeSpeedMultiplier;
  cancelInvoke(&Fish::CalmDown);
  if (Animator* a = Anim.get()) a->setBool("Feared", true);
}

void Fish::OutofRadious(Carrier*) {
  ShipCount = std::max(ShipCount - 1, 0);
  if (ShipCount == 0) {
    FearShip = nullptr;
    invoke(&Fish::CalmDown, kCalmDownDelay);
  }
}

void Fish::CalmDown() {
  SpeedMultiplier = 1;
  setLock(false);
  if (Animator* a = Anim.get()) a->setBool("Feared", false);
}

// ---- hooking and catching ----

bool Fish::Hook(Carrier*) {
  if (IsHooked || !FearShip) return false;
  setBar(true, 1);
  IsHooked = true;
  CurrentHealth = MaxHealth;
  setOutline(true);
  return true;
}

void Fish::UnHook() {
  IsHooked = false;
  setBar(false, 1);
  setOutline(false);
}

void Fish::TakeDamage(Carrier* dealer, float Damage) {
  CurrentHealth -= Time::delta * Damage;
  if (WorldBar* b = bar.get()) b->setFill(MaxHealth > 0 ? std::max(CurrentHealth / MaxHealth, 0.0f) : 0.0f);
  if (CurrentHealth <= 0) Catch(dealer);
}

void Fish::Catch(Carrier* dealer) {
  if (!dealer || !dealer->CatchFish(this)) return;  // the carrier let it go; health stays spent
  if (!Catch_sfx.empty()) Audio::playEffect(Catch_sfx);
  const Vec3 pos = object().position();
  const Vec3 away = horizontal(pos - dealer->object().position());
  if (glm::dot(away, away) > 1e-8f) graphics().setRotation(lookRotation(glm::normalize(away), kUp));
  setBar(false, 0);
  CanMove = false;
  IsHooked = false;
  FearShip = nullptr;
  if (Animator* a = Anim.get()) a->play("Death");
  splash(Vec3(pos.x, kCatchSplashHeight, pos.z));
  ActivateCol(false);
  Setting::Vibrate(kCatchVibrationMs);  // nothing while the player has vibration off
}

// ---- Item ----

void Fish::ObjectInitiated() {
  Item::ObjectInitiated();
  Anim = graphics().getComponentInChildren<Animator>(true);
  if (SceneObject* l = Lock.get()) {
    for (SpriteRenderer* r : l->getComponentsInChildren<SpriteRenderer>(true)) lockSprites_.emplace_back(r);
    for (WorldLabel* t : l->getComponentsInChildren<WorldLabel>(true)) lockLabels_.emplace_back(t);
  }
}

void Fish::OnSpawn() {
  endJump();
  setFace(0);
  const float s = randomIn(RandomSizeRange);
  graphics().setLocalScale(Vec3(s));
  RotateSpeedMultiplier = 1;
  MoveDirection = object().forward();
  SpeedMultiplier = 1;
  ShipCount = 0;
  IsInTank = true;
  setBar(false, 1);
  setLock(false);  // a fish switched off while frightened comes back calm
  if (Animator* a = Anim.get()) {
    a->play("Swim");
    a->setBool("Feared", false);
  }
}

void Fish::onStart() {
  if (WorldLabel* l = Level_txt.get()) l->setText(std::to_string(FishLevel));
}

void Fish::Picked() {
  Item::Picked();
  CanMove = false;
}

void Fish::OnReach() {
  setFace(kFullFear);
}

void Fish::HitWaterSurface(float y) {
  if (!WaterHit_sfx.empty()) Audio::playEffect(WaterHit_sfx);
  const Vec3 pos = object().position();
  splash(Vec3(pos.x, y, pos.z));
  if (DropOutline) {
    setOutline(true);
    cancelInvoke(&Fish::outlineOff);
    invoke(&Fish::outlineOff, kDropOutlineSeconds);
  }
}

void Fish::Neutralise() {
  setOutline(false);
  setLock(false);
  IsHooked = false;
  SpeedMultiplier = 1;
  if (Animator* a = Anim.get()) a->setBool("Feared", false);
  ShipCount = 0;
  CanMove = false;
  FearShip = nullptr;
  setBar(false, 1);
}

void Fish::SetToIdle() {
  if (Animator* a = Anim.get()) a->play("Idle");
}

void Fish::Deactive() {
  Item::Deactive();
  setOutline(false);
  CanMove = false;
  IsHooked = false;
  ShipCount = 0;
  FearShip = nullptr;
  setBar(false, 1);
}

void Fish::onDisable() {
  Item::onDisable();
  CanMove = false;
  endJump();
}

// ---- presentation ----

void Fish::outlineOff() {
  setOutline(false);
}

void Fish::setOutline(bool on) {
  if (Outline* o = FishOutline.get()) o->on = on;
}

void Fish::setBar(bool visible, float fill) {
  if (WorldBar* b = bar.get()) {
    b->visible = visible;
    b->setFill(fill);
  }
}

void Fish::setLock(bool shown) {
  lockShown_ = shown;
  SceneObject* l = Lock.get();
  if (!l) return;
  if (lockSprites_.empty() && lockLabels_.empty()) {
    if (l->activeSelf() != shown) l->setActive(shown);
    return;
  }
  for (const Ref<SpriteRenderer>& s : lockSprites_)
    if (SpriteRenderer* r = s.get()) r->visible = shown;
  for (const Ref<WorldLabel>& w : lockLabels_)
    if (WorldLabel* t = w.get()) t->visible = shown;
}

void Fish::setFace(float weight) {
  if (MeshRenderer* r = BlendShape_renderer.get()) r->blendWeight = weight;
}

void Fish::splash(const Vec3& at) {
  if (!CatchPs) return;
  if (PooledObject* fx = PooledObject::Get<PooledObject>(CatchPs, nullptr, at, Quat(1, 0, 0, 0))) {
    fx->object().setLocalScale(Vec3(WaterSplashSize));
    // A splash plays once and goes back to its pool when it is over; left alone it would neither
    // show (its particles wait to be played) nor ever come back, and every catch would make another.
    if (auto* particles = dynamic_cast<ParticlePool*>(fx)) particles->PlayOneTimeUse();
  }
}

}  // namespace tp
