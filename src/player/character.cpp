// Character: steering, turning, the ground test and the state machine over ground, air and water.
// Wet looks, dives, gear and the ship are in character_water.cpp.
#include "player/character.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/time.h"

namespace tp {

void Character::onCreate() {
  if (SceneObject* g = Graphics.get()) {
    Anim = g->getComponentInChildren<Animator>(true);
    // steer on from where the figure already looks, so it does not turn on its own at start
    Vec3 f = g->forward();
    // Flattened because MoveDirection must stay horizontal; a figure facing straight up or down
    // leaves no length to normalise and keeps the default (0, 0, 1).
    f.y = 0;
    if (glm::dot(f, f) > 1e-6f) MoveDirection = glm::normalize(f);
  }
  body_ = getComponentInParent<Rigidbody>(true);
}

void Character::onEnable() {
  SandTouches = 0;  // contacts were dropped without exit reports while the body was off
  SwimSpeedMult = 1;
  WalkSpeedMult = 1;
  camera_ = Camera::main();
  // Sets the animator flag alone; CurrentState is left for the next physics step, which announces
  // a change through enterState.
  setAnimBool("OnGround", GroundCheck(kFootDepth, 0).state == GroundState::Ground);
}

void Character::onStart() {
  CanMove = true;
}

// ---- steering ----

void Character::Move(Vec3 direction, float multiplier) {
  if (!CanGetInput) return;
  ForceMove(direction, multiplier);
}

void Character::ForceMove(Vec3 direction, float multiplier) {
  TargetAnimSpeed = multiplier;
  // Worked out once per steering call from the state at that moment: with the defaults, multiplier
  // 1 gives 5 m/s on ground and 5 x 0.5 = 2.5 m/s in water. After a crossing the new factor
  // applies from the next call.
  Speed = MoveSpeed() * multiplier;
  if (!camera_) camera_ = Camera::main();
  const Quat view = camera_ ? camera_->object().rotation() : Quat(1, 0, 0, 0);
  Vec3 d = view * direction;
  d.y = 0;
  // a camera looking straight down turns "up the screen" into "down": keep the last direction then
  if (glm::dot(d, d) > 1e-8f) MoveDirection = glm::normalize(d);
}

void Character::MoveInWorld(Vec3 direction, float multiplier) {
  if (!CanGetInput) return;
  TargetAnimSpeed = multiplier;
  Speed = MoveSpeed() * multiplier;
  direction.y = 0;
  if (glm::dot(direction, direction) > 1e-8f) MoveDirection = glm::normalize(direction);
}

void Character::SetMove(bool) {
  if (!CanGetInput) return;
  // MoveDirection is kept, so the figure can finish turning towards it while standing.
  Speed = 0;
  TargetAnimSpeed = 0;
}

void Character::SetCanMove(bool canMove, bool canGetInput) {
  CanMove = canMove;
  CanGetInput = canGetInput;
}

float Character::MoveSpeed() const {
  if (CurrentState != GroundState::Ground) return MoveSpeed_ * SwimSpeedMultiplier * SwimSpeedMult;
  return MoveSpeed_ * WalkSpeedMult;
}

// ---- dives ----

void Character::AddDiveStyle(int index) {
  if (std::find(DiveTypes.begin(), DiveTypes.end(), index) != DiveTypes.end()) return;
  DiveTypes.push_back(index);
  ForceDiveType = index;
}

int Character::DiveIndex() {
  int style = ForceDiveType;
  if (style == -1)
    style = DiveTypes.empty() ? 0 : DiveTypes[Random::range(0, static_cast<int>(DiveTypes.size()))];
  // Used up by this call: after AddDiveStyle(3) adds a new style the next dive is 3, and later
  // ones are random again.
  ForceDiveType = -1;
  return style;
}

// ---- the frame ----

void Character::tick() {
  const float step = kAnimAcceleration * Time::delta;
  const float gap = TargetAnimSpeed - CurrentAnimSpeed;
  // Snaps to the target once it is within one step, so the value cannot swing around it. At 2.5
  // per second, going from 0 to 1 takes 0.4 s.
  CurrentAnimSpeed = std::abs(gap) <= step ? TargetAnimSpeed : CurrentAnimSpeed + std::copysign(step, gap);
  if (Animator* a = Anim.get()) a->setFloat("Speed", CurrentAnimSpeed);
}

void Character::fixedTick() {
  // Skips the turning and the ground test too, not just the movement.
  if (!CanMove) return;
  object().translate(MoveDirection * Speed * Time::delta, Space::World);
  turnFigure(Time::delta);
  CheckFootingState();
}

void Character::turnFigure(float dt) {
  SceneObject* g = Graphics.get();
  if (!g) return;
  Vec3 f = g->forward();
  f.y = 0;
  if (glm::dot(f, f) < 1e-8f) return;
  f = glm::normalize(f);
  // e is the chord between two unit vectors, from 0 to 2. With RotationSpeed 10 and a 0.02 s step,
  // a half turn has e = 2, so t = 0.1 and it turns 18 degrees; a quarter turn has e = 1.41, so t =
  // 0.14 and it turns about 13.
  const float e = glm::length(f - MoveDirection);
  if (e <= 0.01f) return;
  // a step of RotationSpeed / e: a nearly constant turning rate whatever the angle left
  const float t = std::min(1.0f, RotationSpeed / e * dt);
  const float from = std::atan2(f.x, f.z), to = std::atan2(MoveDirection.x, MoveDirection.z);
  // Wraps the difference into -pi..pi so the figure turns the short way: from 170 to -170 degrees
  // is +20, not -340.
  float delta = std::remainder(to - from, 2.0f * glm::pi<float>());
  g->setRotation(glm::angleAxis(from + delta * t, kUp));
}

// ---- the ground ----

GroundHit Character::GroundCheck(float maxDepth, float forward) const {
  // Starting 1 m up keeps the origin above the surface stood on. With kFootDepth 1.5 the ray ends
  // 0.5 m below the feet, so a body hovering less than that still counts as on the ground.
  const Vec3 origin = object().position() + Vec3(0, 1, 0) + MoveDirection * forward;
  RaycastHit hit;
  if (Physics::raycast(origin, Vec3(0, -1, 0), maxDepth, GroundMask, hit) && hit.collider) {
    const bool ground = hit.collider->compareTag("Ground");
    return {ground ? GroundState::Ground : GroundState::Water, hit.point.y};
  }
  return {GroundState::Air, object().position().y};
}

void Character::CheckFootingState() {
  const GroundState s = GroundCheck(kFootDepth, 0).state;
  if (s != CurrentState) enterState(s);

  if (object().position().y < kFallLimit) {
    const Vec3 p = object().position();
    const Vec3 back(p.x, kRespawnHeight, p.z);
    if (Rigidbody* rb = body_.get()) {
      rb->setVelocity(Vec3(0));
      rb->teleport(back);  // places the object at once, without sweeping through the level
    } else {
      object().setPosition(back);
    }
  }
}

void Character::enterState(GroundState s) {
  const GroundState old = CurrentState;
  switch (s) {
    case GroundState::Water:
      CheckWearable(true);
      GetWet(true);
      // Diving was set by Dive, so one and the same water entry either finishes a dive with its
      // splash or plays the walking-in sound.
      if (Diving) {
        Diving = false;
        DiveEnd();
      } else {
        WaterEnter_sfx.PlayClip();
      }
      SwimEffects(true);
      break;
    case GroundState::Air: {
      // The look-ahead ray ends 6 m below the feet, so a dive needs water as the first hit 9 m
      // ahead, more than 2.7 m and at most 6 m down. Ground or nothing there means a plain fall.
      const GroundHit ahead = GroundCheck(kDiveLookDepth, kDiveLookAhead);
      if (ahead.state == GroundState::Water && object().position().y - ahead.height > kDiveHeight) Dive();
      break;
    }
    case GroundState::Ground:
      if (old == GroundState::Water) GetWet(false);
      CheckWearable(false);
      SwimEffects(false);
      break;
    case GroundState::Void:
      break;
  }
  // Stored before the event, so a listener that reads CurrentState or MoveSpeed() gets the new
  // state.
  CurrentState = s;
  OnStateChange(s);
  setAnimBool("OnGround", s == GroundState::Ground);
  setAnimBool("OnAir", s == GroundState::Air);
  setAnimBool("Swimming", s == GroundState::Water);  // the swim state of the shared controller
}

void Character::setAnimBool(const char* name, bool v) {
  if (Animator* a = Anim.get()) a->setBool(name, v);
}

Character* Character::ofBody(Collider& c) {
  if (auto* ch = c.object().getComponentInParent<Character>()) return ch;
  if (Rigidbody* rb = c.attachedRigidbody()) return rb->object().getComponentInParent<Character>();
  return nullptr;
}

}  // namespace tp
