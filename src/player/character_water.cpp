// Character: the wet look, swim effects and gear, dives, footprints, the bike and the ship.
#include <algorithm>

#include "core/particle_pool.h"
#include "core/pooled_object.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "player/foot_print.h"
#include "ui/setting.h"

namespace tp {

namespace {
const Color kBackPackDry = *Color::parseHex("#F9AC02");
const Color kBlack{0, 0, 0, 1};
constexpr float kWetSeconds = 0.5f;    // soaking in
constexpr float kDrySeconds = 3.0f;    // drying off
constexpr float kDiveKick = 5;         // m/s upwards at the start of a dive
constexpr int kDiveEndVibration = 30;  // ms
constexpr float kSplashSize = 2.5f;
}  // namespace

void Character::CheckWearable(bool isWater) {
  for (Wearables& set : SwimStuff) {
    // Compared with the base MoveSpeed_, without swim or walk multipliers: at speed 5 a set with
    // MinSwimSpeed 6 is not shown. Out of water show is false for each set, so all gear is
    // switched off.
    const bool show = isWater && set.MinSwimSpeed <= MoveSpeed_;
    if (isWater && !show) continue;  // in water a set too fast for us is left as it is (hidden)
    for (auto& gear : set.Objects)
      if (AnimationPlayer* a = gear.get()) a->Activate(show);
  }
}

void Character::SwimEffects(bool on) {
  if (TrailRenderer* t = SwimTrail.get()) t->emitting = on;
  if (ParticleSystem* p = SwimPs.get()) {
    if (on)
      p->play();
    else
      p->stop();
  }
}

void Character::GetWet(bool wet) {
  if (!wet)
    if (ParticleSystem* p = WetPs.get()) p->play();
  // Two blends at once would write opposing colours to the same renderers, so the running one is
  // stopped first.
  stopRoutine(WetRoutine);
  WetRoutine = startRoutine(WetMaterial(wet, wet ? kWetSeconds : kDrySeconds));
}

TimedRoutine Character::WetMaterial(bool wet, float duration) {
  float t = 0;
  while (true) {
    // Clamped so the last pass has t equal to duration and writes the exact end colour before the
    // loop ends.
    t = std::min(t + Time::delta, duration);
    // The dry share: soaking runs from 1 to 0, drying from 0 to 1. At 0.75 s into the 3 s drying
    // it is 0.25, a quarter of the way from the wet colours to the dry ones.
    const float a = wet ? 1 - t / duration : t / duration;
    if (MeshRenderer* body = PlayerObject.get())
      body->setColor("_SpecColor", Color::lerp(CharWetColor, kBlack, a));
    if (MeshRenderer* pack = BackPack_render.get())
      pack->setColor("_Color", Color::lerp(BackPackWetColor, kBackPackDry, a));
    if (t >= duration) break;
    co_await endOfFrame();
  }
  WetRoutine = {};
}

void Character::Dive() {
  OnDive();
  CheckWearable(true);
  Dive_sfx.PlayClip();
  if (Animator* a = Anim.get()) {
    a->setInt("DiveStyle", DiveIndex());
    a->setTrigger("Dive");
  }
  if (Rigidbody* rb = body_.get()) rb->addVelocityChange(Vec3(0, kDiveKick, 0));
  CanMove = true;
  CanGetInput = false;  // steering is locked in the air
  // Base speed without multipliers. It lasts through the flight because Move, MoveInWorld and
  // SetMove return early while CanGetInput is false.
  Speed = MoveSpeed_;
  DiveStartpos = object().position();
  Diving = true;
}

void Character::DiveEnd() {
  DiveEnd_sfx.PlayClip();
  Setting::Vibrate(kDiveEndVibration);
  Speed = 0;
  CanMove = true;
  CanGetInput = true;
  const Vec3 p = object().position();
  ParticlePool::Play(DivePs, Vec3(p.x, kSeaHeight, p.z), kSplashSize, true);
  SwimEffects(true);
}

void Character::FootHit(bool right) {
  if (!SpawnFootStep) return;
  SceneObject* foot = (right ? RightFoot_transform : LeftFoot_transform).get();
  const Vec3 at = foot ? foot->position() : object().position();
  // The rotation comes from the negated walk direction, not from the foot, and Create keeps just
  // its yaw.
  FootPrint::Create(footPrint, at, lookRotation(-MoveDirection, kUp));
}

void Character::TakeNap() {
  CanMove = false;
  CanGetInput = false;
  // Both values are zeroed and the animator is written here; otherwise tick would ease the speed
  // down at 2.5 per second while the nap begins.
  TargetAnimSpeed = 0;
  CurrentAnimSpeed = 0;
  if (Animator* a = Anim.get()) {
    a->setFloat("Speed", 0);
    a->setTrigger("Nap");
  }
}

void Character::Bike(bool activate) {
  if (Animator* a = Anim.get()) a->setBool("Biking", activate);
  WalkSpeedMult = activate ? 1.5f : 1.0f;
}

void Character::BoardedShip(bool board, const Ref<SceneObject>& bike) {
  OnStateChange(board ? GroundState::Void : GroundState::Ground);
  if (SceneObject* g = Graphics.get()) g->setActive(!board);
  if (Rigidbody* rb = body_.get()) {
    // aboard, the ship carries the body; ashore it falls and collides again as it did before
    if (board && !boarded_) wasKinematic_ = rb->isKinematic();
    // wasKinematic_ is saved on the first boarding call alone: a repeated one would read back the
    // true set here, and the body would stay kinematic ashore.
    rb->setKinematic(board ? true : wasKinematic_);
  }
  boarded_ = board;
  if (!board) {
    // The ground test never returns Void, so CheckFootingState is bound to see a change and run
    // enterState, whatever lies below.
    CurrentState = GroundState::Void;
    CheckFootingState();  // the real state is found and announced at once
    if (SceneObject* b = bike.get(); b && b->activeInHierarchy())
      if (Animator* a = Anim.get()) a->setBool("Biking", true);
  }
}

}  // namespace tp
