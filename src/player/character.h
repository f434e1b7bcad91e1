#pragma once
// Character: moves a walking figure — the player and every hired worker — over ground and water.
// It takes a steering direction and a strength, turns the visible figure towards the direction and,
// every physics step, finds what lies under the body: ground, air or water. Crossing between them
// switches the swim effects, the wet look and the swim gear, and running off a high edge towards
// water launches a dive. The rigid body owns the position; this owns the state and the speed.
//
// The body's origin is at its feet: the ground test casts from 1 m above it. Water is any collider
// of GroundMask that is not tagged "Ground" (the sea's surface).

#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"
#include "player/ground_state.h"
#include "player/wearables.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class Animator;
class Camera;
class Rigidbody;

/// What the ground test found: the state and the height of what it hit (the body's own height when
/// nothing was hit).
struct GroundHit {
  GroundState state = GroundState::Air;
  float height = 0;  ///< metres, world y
};

class Character : public Component {
 public:
  // ---- authored ----
  Ref<MeshRenderer> PlayerObject;     ///< the body; its "_SpecColor" shows wetness
  Ref<MeshRenderer> BackPack_render;  ///< the backpack; its "_Color" darkens when wet
  HyperAudioEvent Dive_sfx;           ///< a dive starts
  HyperAudioEvent WaterEnter_sfx;     ///< walking into water
  HyperAudioEvent DiveEnd_sfx;        ///< hitting the water after a dive
  std::vector<Wearables> SwimStuff;   ///< swim gear sets
  Ref<SceneObject> Graphics;          ///< the visible figure, turned towards the move direction
  float MoveSpeed_ = 5;               ///< metres per second on ground before multipliers; set by upgrades
  float SwimSpeedMultiplier = 0.5f;   ///< speed factor off the ground (0.5, or 0.65 with a full load)
  float RotationSpeed = 10;           ///< turning rate of the figure, radians-ish per second
  Ref<ParticleSystem> SwimPs;         ///< swim wake, looping while in water
  Ref<ParticleSystem> WetPs;          ///< drips when leaving water
  TemplateRef DivePs;                 ///< pooled splash (a ParticlePool template) at a dive's end
  Ref<TrailRenderer> SwimTrail;       ///< wake trail while swimming
  TemplateRef footPrint;              ///< FootPrint template
  Ref<SceneObject> RightFoot_transform, LeftFoot_transform;  ///< where footprints go
  LayerMask GroundMask;  ///< what the ground test may hit; default everything

  // ---- run-time ----
  bool CanMove = false;                         ///< physics steps move the body (true from onStart)
  bool CanGetInput = true;                      ///< steering is accepted
  Vec3 MoveDirection{0, 0, 1};                  ///< unit, horizontal
  float Speed = 0;                              ///< metres per second
  Event<> OnDive;                               ///< a dive starts
  float SwimSpeedMult = 1;                      ///< 1, or 1.3 in a frenzy
  float WalkSpeedMult = 1;                      ///< 1, or 1.5 on the bike
  GroundState CurrentState = GroundState::Air;  ///< Air until the first test
  Ref<Animator> Anim;                           ///< the animator under Graphics
  bool SpawnFootStep = false;                   ///< on sand: feet leave prints
  int SandTouches = 0;               ///< sand pieces the body touches now (BeachPs); prints stop at 0
  Event<GroundState> OnStateChange;  ///< every change, with the new state
  RoutineHandle WetRoutine;          ///< the running wet-look blend
  float TargetAnimSpeed = 0, CurrentAnimSpeed = 0;
  Color BackPackWetColor = *Color::parseHex("#AE7D12");  ///< backpack colour when soaked
  Color CharWetColor{0.1f, 0.1f, 0.1f, 0.1f};            ///< body highlight when soaked
  bool Diving = false;
  std::vector<int> DiveTypes{0};  ///< unlocked dive styles
  int ForceDiveType = -1;         ///< the style of the next dive, -1 = random
  Vec3 DiveStartpos{0};

  static constexpr float kDiveHeight = 2.7f;        ///< metres above the water an edge must be to dive
  static constexpr float kDiveLookAhead = 9;        ///< metres ahead the dive looks for water
  static constexpr float kDiveLookDepth = 7;        ///< metres down it looks
  static constexpr float kFootDepth = 1.5f;         ///< reach of the ground test from 1 m above the feet
  static constexpr float kFallLimit = -20;          ///< below this height the body is put back ...
  static constexpr float kRespawnHeight = 8;        ///< ... at this height
  static constexpr float kSeaHeight = -0.9f;        ///< where the dive splash plays
  static constexpr float kAnimAcceleration = 2.5f;  ///< animation speed change per second

  static void describe(Schema<Character>& s) {
    s.field("PlayerObject", &Character::PlayerObject);
    s.field("BackPack_render", &Character::BackPack_render);
    s.field("Dive_sfx", &Character::Dive_sfx);
    s.field("WaterEnter_sfx", &Character::WaterEnter_sfx);
    s.field("DiveEnd_sfx", &Character::DiveEnd_sfx);
    s.field("SwimStuff", &Character::SwimStuff);
    s.field("Graphics", &Character::Graphics);
    s.field("_MoveSpeed", &Character::MoveSpeed_);
    s.field("SwimSpeedMultiplier", &Character::SwimSpeedMultiplier);
    s.field("RotationSpeed", &Character::RotationSpeed);
    s.field("SwimPs", &Character::SwimPs);
    s.field("WetPs", &Character::WetPs);
    s.field("DivePs", &Character::DivePs);
    s.field("SwimTrail", &Character::SwimTrail);
    s.field("footPrint", &Character::footPrint);
    s.field("RightFoot_transform", &Character::RightFoot_transform);
    s.field("LeftFoot_transform", &Character::LeftFoot_transform);
    s.field("GroundMask", &Character::GroundMask);
    s.method("SetMove", &Character::SetMove);
    s.method("SetSpeed", &Character::SetSpeed);
    s.method("AddDiveStyle", &Character::AddDiveStyle);
    s.method("TakeNap", &Character::TakeNap);
    s.method("EnterBeach", &Character::EnterBeach);
    s.method("FootHit", &Character::FootHit);
    s.method("Frenzy", &Character::Frenzy);
    s.method("Bike", &Character::Bike);
  }
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void tick() override;
  void fixedTick() override;

  // ---- steering ----
  /// Steers along `MoveDirection` (taken in the camera's frame) at `SpeedMultiplier` x MoveSpeed.
  /// Ignored unless CanGetInput.
  void Move(Vec3 MoveDirection, float SpeedMultiplier);
  /// Move without the CanGetInput check (walking the player out of a building).
  void ForceMove(Vec3 MoveDirection, float Multiplier);
  /// Steers along a world direction (height ignored) at `SpeedMultiplier` x MoveSpeed: walkers
  /// that find their own way (hired workers) rather than following the screen. Ignored unless
  /// CanGetInput; a direction with no horizontal part keeps the last one.
  void MoveInWorld(Vec3 Direction, float SpeedMultiplier);
  /// Every touch start and end: halts the figure (if it accepts input) until the next steering call.
  void SetMove(bool Move);
  void SetCanMove(bool CanMove, bool CanGetInput);
  /// The effective speed: off the ground MoveSpeed_ x SwimSpeedMultiplier x SwimSpeedMult, on it
  /// MoveSpeed_ x WalkSpeedMult.
  float MoveSpeed() const;
  void SetSpeed(float WalkSpeed) { MoveSpeed_ = WalkSpeed; }

  // ---- dives ----
  /// Unlocks a dive style; a new one is forced for the next dive.
  void AddDiveStyle(int Index);
  /// The style of this dive: the forced one, else a random unlocked one. Clears the forced style.
  int DiveIndex();

  // ---- other callers ----
  void TakeNap();
  void EnterBeach(bool Enter) { SpawnFootStep = Enter; }
  /// A foot of the walking animation touched down.
  void FootHit(bool Right);
  /// The character of a touching body: above the collider, or above the body it belongs to.
  static Character* ofBody(Collider& c);
  /// Boarding (hidden, kinematic, announced as Void) or leaving the ship; `Bike` is the player's
  /// bike object, whose being shown restores the biking animation on leaving.
  void BoardedShip(bool Board, const Ref<SceneObject>& Bike);
  void Frenzy(bool Active) { SwimSpeedMult = Active ? 1.3f : 1.0f; }
  void Bike(bool Activate);

  // ---- the ground ----
  /// Casts straight down from 1 m above the body, `forward` metres ahead along MoveDirection, at
  /// most MaxDepth long, against GroundMask.
  GroundHit GroundCheck(float MaxDepth, float forward) const;
  void CheckFootingState();

  Rigidbody* body() const { return body_.get(); }

 private:
  void enterState(GroundState s);
  void CheckWearable(bool IsWater);
  void GetWet(bool Wet);
  TimedRoutine WetMaterial(bool wet, float duration);
  void SwimEffects(bool on);
  void Dive();
  void DiveEnd();
  void setAnimBool(const char* name, bool v);
  void turnFigure(float dt);

  Ref<Rigidbody> body_;
  Ref<Camera> camera_;
  bool boarded_ = false;       // aboard the ship
  bool wasKinematic_ = false;  // the body's flag before boarding, restored ashore
};

}  // namespace tp
