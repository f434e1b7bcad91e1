#pragma once
// Fish: an item that swims inside a tank volume — the sea where the player catches it, or an
// aquarium or storage tank where customers look at it. It wanders with random headings, turns back
// at the volume's walls, jumps now and then, and flees from carriers whose catch zone reaches it.
// The fish owns its health, its fear and its hooked state; carriers only report their catch zone
// (GotInRadious / OutofRadious), hook it and deal damage every frame (IHookable).
//
// It moves in fixedTick: the root object (kinematic body, trigger collider tagged "Hookable" on
// layer "Fish") is moved directly and the Graphics child looks along the heading. Heading changes
// are scheduled calls of the fish itself, so SetTank and Picked (which cancel every pending call)
// stop them.

#include <string>
#include <vector>

#include "core/i_hookable.h"
#include "items/carrier.h"
#include "items/item.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/world_bar.h"
#include "platform/render/world_label.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Animator;
class SpriteRenderer;
class TankCalculator;

class Fish : public Item, public IHookable {
 public:
  // ---- authored ----
  float MaxHealth = 3;                    ///< health when hooked; a carrier takes FishingPower per second
  int FishLevel = 1;                      ///< fishing level a carrier needs to hook it (the kind's level)
  Ref<WorldBar> bar;                      ///< health bar, shown while hooked
  float WaterSplashSize = 1;              ///< uniform scale of the splash effects
  std::string Catch_sfx;                  ///< clip played when caught; "" for none
  std::string WaterHit_sfx;               ///< clip played when it lands in a tank; "" for none
  Ref<MeshRenderer> BlendShape_renderer;  ///< the fish body whose blend weight shows fear
  Vec2 RandomSizeRange{1, 1};             ///< (min, max) uniform scale of Graphics chosen at spawn
  float MoveSpeed = 1.5f;                 ///< metres per second
  float FleeSpeedMultiplier = 2;          ///< speed factor while frightened
  Vec2 RotateSpeedRange{1, 2};            ///< (min, max) turning rate, 1/s (fraction of the turn per second)
  Vec2 RandomiseDelayRange{1.5f, 3};      ///< (min, max) seconds between heading changes
  /// Lock sign, shown while a carrier of too low a level frightens it: its sprites and labels are
  /// made visible (a sign with neither is switched on and off instead).
  Ref<SceneObject> Lock;
  Ref<WorldLabel> Level_txt;  ///< shows FishLevel
  Ref<Outline> FishOutline;   ///< on while hooked, and 3 s after landing in a tank with DropOutline
  bool DropOutline = false;
  bool CanJump_ = false;             ///< may jump at all (the tank must allow it too)
  float Range = 2;                   ///< metres: jumps only if the point this far ahead is in the tank
  float Duration = 0.8f;             ///< seconds a jump lasts
  float JumpSpeedMultiplier = 1.6f;  ///< speed factor during a jump
  Vec2 CoolDownRange{4, 8};          ///< (min, max) seconds between jumps
  TemplateRef CatchPs;               ///< pooled splash effect; none for no splash

  static void describe(Schema<Fish>& s) {
    s.base<Item>();
    s.field("MaxHealth", &Fish::MaxHealth)
        .field("FishLevel", &Fish::FishLevel)
        .field("bar", &Fish::bar)
        .field("WaterSplashSize", &Fish::WaterSplashSize)
        .field("Catch_sfx", &Fish::Catch_sfx)
        .field("WaterHit_sfx", &Fish::WaterHit_sfx)
        .field("BlendShape_renderer", &Fish::BlendShape_renderer)
        .field("RandomSizeRange", &Fish::RandomSizeRange)
        .field("MoveSpeed", &Fish::MoveSpeed)
        .field("FleeSpeedMultiplier", &Fish::FleeSpeedMultiplier)
        .field("RotateSpeedRange", &Fish::RotateSpeedRange)
        .field("RandomiseDelayRange", &Fish::RandomiseDelayRange)
        .field("Lock", &Fish::Lock)
        .field("Level_txt", &Fish::Level_txt)
        .field("FishOutline", &Fish::FishOutline)
        .field("DropOutline", &Fish::DropOutline)
        .field("_CanJump", &Fish::CanJump_)
        .field("Range", &Fish::Range)
        .field("Duration", &Fish::Duration)
        .field("JumpSpeedMultiplier", &Fish::JumpSpeedMultiplier)
        .field("CoolDownRange", &Fish::CoolDownRange)
        .field("CatchPs", &Fish::CatchPs);
    s.method("Neutralise", &Fish::Neutralise)
        .method("SetToIdle", &Fish::SetToIdle)
        .method("SetForceJump", &Fish::SetForceJump)
        .method("ForceRandomise", &Fish::ForceRandomise)
        .method("CalmDown", &Fish::CalmDown);
  }

  // ---- run-time ----
  float CurrentHealth = 0;
  float JumpTime = 0;  ///< game time before which no jump starts
  RoutineHandle CurrentJump;
  float SpeedMultiplier = 1;  ///< 1, or FleeSpeedMultiplier while frightened
  bool CanJump = false;
  Ref<TankCalculator> Tank;
  Ref<Animator> Anim;  ///< on Graphics
  float RotateSpeed = 1;
  float RotateSpeedMultiplier = 1;    ///< 0 during a jump: no turning
  Vec3 MoveDirection{0, 0, 1};        ///< unit
  Vec3 TargetMoveDirection{0, 0, 1};  ///< unit
  bool IsInTank = true;
  bool CanMove = false;
  bool IsHooked = false;
  Ref<Carrier> FearShip;  ///< the first carrier that frightened it
  int ShipCount = 0;      ///< how many catch zones contain it

  bool IsInFear() const { return ShipCount > 0; }

  // ---- called by whoever places the fish ----
  /// Gives the fish its volume; cancels every pending call and picks a first heading.
  void SetTank(TankCalculator* tank);
  void SetCanMove(bool canMove) { CanMove = canMove; }
  /// A passive exhibit (the tong tank): no fear, no hook, no movement.
  void Neutralise();
  void SetToIdle();
  void SetForceJump() { CanJump = true; }

  /// Picks a new heading from the tank (or away from the carrier it fears) and schedules the next.
  void RandomiseDirection();
  /// Cancels the pending heading change and picks one now.
  void ForceRandomise();
  void ResetRotationSpeed();
  void CalmDown();
  /// Starts a jump when it may (see the header of fish.cpp).
  void Jump();
  bool IsJumping() const { return jumping_; }
  bool LockShown() const { return lockShown_; }

  // ---- IHookable ----
  SceneObject& GetTransform() override;
  int Level() const override { return FishLevel; }
  ItemType itemType() const override { return Type; }
  void TakeDamage(Carrier* dealer, float Damage) override;
  void GotInRadious(Carrier* ship) override;
  void OutofRadious(Carrier* ship) override;
  bool Hook(Carrier* ship) override;
  void UnHook() override;

  // ---- Item ----
  void ObjectInitiated() override;
  void OnSpawn() override;
  void Deactive() override;
  void Picked() override;
  void OnReach() override;
  void HitWaterSurface(float y) override;

  void onStart() override;
  void onDisable() override;
  void fixedTick() override;

 private:
  void Catch(Carrier* dealer);
  TimedRoutine jumpRoutine();
  void endJump();
  void outlineOff();
  void setOutline(bool on);
  void setBar(bool visible, float fill);
  void setLock(bool shown);
  void setFace(float weight);
  void splash(const Vec3& at);
  SceneObject& graphics();

  float jumpSavedSpeed_ = 0;  // MoveSpeed before the running jump
  // The lock sign's parts, found once: showing it flips their visibility, since switching its object
  // on and off in the middle of a chase costs allocations every time.
  std::vector<Ref<SpriteRenderer>> lockSprites_;
  std::vector<Ref<WorldLabel>> lockLabels_;
  bool lockShown_ = false;
  bool jumping_ = false;
};

}  // namespace tp
