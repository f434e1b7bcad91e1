/*
 * Moves a character's named parts by formula each frame. The first update() finds the parts and
 * stores their rest transforms. Each update then turns the Animator's states, or the rig's own
 * Pose, into PoseKinds, gets their offsets from evaluate(), mixes these over fades and layers, and
 * writes rest plus offset to the parts. Two clocks drive the motion: time_ in seconds for
 * breathing and gestures, and cycles_, scaled by the speed parameter, for steps.
 */
#include "platform/anim/pose_rig.h"

#include <cctype>
#include <cmath>

#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/scene/world.h"

namespace tp {

namespace {

constexpr float kTau = 6.2831853f;
constexpr const char* kPartNames[PoseRig::kPartCount] = {"Body", "Head", "ArmL", "ArmR",
                                                         "LegL", "LegR", "Bag"};

// Searches depth first, so among equal names the first in child order wins, even one nested deep
// under an earlier child. The object itself is not tested.
SceneObject* findBelow(SceneObject& o, std::string_view name) {
  for (SceneObject* c : o.children()) {
    if (c->name() == name) return c;
    if (SceneObject* d = findBelow(*c, name)) return d;
  }
  return nullptr;
}

}  // namespace

// The match is exact and case-sensitive. update() lower-cases state names and tags before asking
// but passes Pose as it stands.
PoseKind poseKindOf(std::string_view name) {
  static const std::pair<const char*, PoseKind> names[] = {
      {"idle", PoseKind::Idle},   {"walk", PoseKind::Walk}, {"swim", PoseKind::Swim},
      {"dive", PoseKind::Dive},   {"nap", PoseKind::Nap},   {"ride", PoseKind::Ride},
      {"carry", PoseKind::Carry}, {"look", PoseKind::Look}, {"cheer", PoseKind::Cheer}};
  for (auto& [n, k] : names)
    if (name == n) return k;
  return PoseKind::None;
}

void PoseRig::onEnable() {
  if (auto* sys = animSystemOf(world())) {
    sys->add(this);
    registered_ = true;
  }
}

void PoseRig::onDisable() {
  if (!registered_) return;
  if (auto* sys = world().system<AnimSystem>()) sys->remove(this);
  registered_ = false;
}

// Runs once, on the first update, so the transforms the parts have at that moment stay the rest
// pose for good. A part that is not found keeps a null handle and is skipped when the pose is
// written.
void PoseRig::bind() {
  bound_ = true;
  for (int i = 0; i < kPartCount; ++i) {
    PartRun& p = parts_[i];
    SceneObject* o = findBelow(object(), kPartNames[i]);
    p.object.reset(o);
    if (!o) continue;
    p.position = o->localPosition();
    p.rotation = o->localRotation();
    p.scale = o->localScale();
  }
  animator_.reset(getComponent<Animator>());
}

PoseKind PoseRig::poseOf(int layer, int state) const {
  if (state < 0 || layer >= static_cast<int>(statePoses_.size())) return PoseKind::None;
  return statePoses_[layer][state];
}

void PoseRig::evaluate(PoseKind pose, float t, float cycles, Offsets& out,
                       std::array<bool, kPartCount>& moved) const {
  out = Offsets{};
  moved.fill(false);
  const float step = std::sin(kTau * cycles);
  const float breath = std::sin(kTau * BreathRate * t);
  // Claims a part for the pose. A bare drive(p) leaves its offset at identity but still marks it
  // moved, so on a higher layer the part is drawn back to rest instead of following the layers
  // below.
  auto drive = [&](Part p) -> Offset& {
    moved[p] = true;
    return out[p];
  };
  switch (pose) {
    case PoseKind::None:
      break;
    case PoseKind::Idle:
      // With the default Breath, a full breath makes the body 1.025 times as tall and 0.9875 times
      // as wide and deep, so its volume hardly changes.
      drive(Body).scale = Vec3(1 - Breath * 0.5f * breath, 1 + Breath * breath, 1 - Breath * 0.5f * breath);
      drive(Head).euler.x = 2 * breath;
      for (Part p : {ArmL, ArmR, LegL, LegR, Bag}) drive(p);
      break;
    case PoseKind::Walk:
      // Each arm swings against the leg on its side: at cycles 0.25 step is 1, so by default LegL
      // is at 28 degrees, LegR at -28, ArmL at -19.6 and ArmR at 19.6.
      drive(LegL).euler.x = SwingDegrees * step;
      drive(LegR).euler.x = -SwingDegrees * step;
      drive(ArmL).euler.x = -0.7f * SwingDegrees * step;
      drive(ArmR).euler.x = 0.7f * SwingDegrees * step;
      drive(Body).position.y = BobHeight * std::abs(step);
      drive(Head).euler.z = 2 * step;
      drive(Bag).euler.z = 6 * step;
      break;
    case PoseKind::Swim:
      drive(Body).euler.x = SwimDegrees;
      drive(Body).position.y = 0.5f * BobHeight * step;
      drive(Head).euler.x = -0.6f * SwimDegrees;  // looks ahead while lying in the water
      drive(ArmL).euler.x = -90 + 60 * step;
      drive(ArmR).euler.x = -90 - 60 * step;
      drive(LegL).euler.x = 18 * std::sin(kTau * 2 * cycles);
      drive(LegR).euler.x = -18 * std::sin(kTau * 2 * cycles);
      drive(Bag);
      break;
    case PoseKind::Dive:
      drive(Body).euler.x = 90;  // head first, arms over the head
      drive(ArmL).euler.x = -170;
      drive(ArmR).euler.x = -170;
      // Uses seconds, not cycles, so the kick keeps its pace whatever the speed parameter says.
      drive(LegL).euler.x = 8 * std::sin(kTau * 1.5f * t);
      drive(LegR).euler.x = -8 * std::sin(kTau * 1.5f * t);
      drive(Head);
      drive(Bag);
      break;
    case PoseKind::Nap: {
      const float slow = std::sin(kTau * 0.5f * BreathRate * t);
      drive(Body).euler.z = 80;
      drive(Body).scale = Vec3(1 + Breath * slow, 1, 1 + Breath * slow);
      drive(Head).euler.x = 10;
      for (Part p : {ArmL, ArmR, LegL, LegR, Bag}) drive(p);
      break;
    }
    case PoseKind::Ride:
      drive(Body).euler.x = 12;
      drive(LegL).euler.x = -55 + 30 * step;
      drive(LegR).euler.x = -55 - 30 * step;
      drive(ArmL).euler.x = -60;
      drive(ArmR).euler.x = -60;
      drive(Head).euler.x = -8;
      drive(Bag);
      break;
    case PoseKind::Carry:
      // The other parts stay unclaimed, so on a higher layer they keep the motion of the layers
      // below.
      drive(ArmL).euler.x = -CarryDegrees;
      drive(ArmR).euler.x = -CarryDegrees;
      break;
    case PoseKind::Look:
      drive(Head).euler.y = LookDegrees * std::sin(kTau * 0.2f * t);
      break;
    case PoseKind::Cheer: {
      const float wave = std::sin(kTau * 2 * t);
      drive(ArmL).euler = Vec3(-CheerDegrees + 12 * wave, 0, -15);
      drive(ArmR).euler = Vec3(-CheerDegrees - 12 * wave, 0, 15);
      drive(Body).position.y = 2 * BobHeight * std::abs(wave);
      break;
    }
  }
}

void PoseRig::update(float dt) {
  if (!bound_) bind();
  Animator* anim = animator_.get();
  const ControllerDef* def = anim ? anim->definition() : nullptr;
  // A change to null also lands here and resets speedParam_, so a speedParam_ of 0 or more implies
  // that anim is not null further down.
  if (def != boundController_) {
    boundController_ = def;
    statePoses_.clear();
    speedParam_ = -1;
    if (def) {
      for (const LayerDef& l : def->layers) {
        auto& poses = statePoses_.emplace_back();
        for (const StateDef& s : l.states) {
          std::string lower = s.pose.empty() ? s.name : s.pose;
          for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          poses.push_back(poseKindOf(lower));
        }
      }
      const int p = def->param(SpeedParam);
      if (p >= 0 && def->params[p].type == ParamType::Float) speedParam_ = p;
    }
  }
  if (!def && ownPoseName_ != Pose) {
    ownPoseName_ = Pose;
    ownPose_ = poseKindOf(Pose);
  }
  // A negative speed counts as 0: the steps pause instead of running backwards.
  const float speed = speedParam_ >= 0 ? std::max(anim->floatAt(speedParam_), 0.0f) : 1.0f;
  time_ += dt;
  cycles_ = std::fmod(cycles_ + dt * StepRate * speed, 1000.0f);  // a whole number of cycles: no jump

  Offsets total{}, a, b;
  std::array<bool, kPartCount> movedA, movedB;
  if (!def) {
    evaluate(ownPose_, time_, cycles_, total, movedA);
  } else {
    for (size_t l = 0; l < def->layers.size(); ++l) {
      const int layer = static_cast<int>(l);
      const float lw = l == 0 ? 1.0f : anim->layerWeight(layer);
      if (lw <= 0) continue;
      const PoseKind cur = poseOf(layer, anim->stateIndex(layer));
      const PoseKind prev = poseOf(layer, anim->fadingStateIndex(layer));
      const float w = anim->fadeWeight(layer);
      evaluate(cur, time_, cycles_, a, movedA);
      evaluate(prev, time_, cycles_, b, movedB);
      for (int p = 0; p < kPartCount; ++p) {
        // The base layer owns every part; a higher layer only the parts its poses move.
        const float wa = (l == 0 || movedA[p]) ? w : 0, wb = (l == 0 || movedB[p]) ? 1 - w : 0;
        // For a higher layer this is how far the part moves from the layers below towards this
        // layer's pose. Skipping 0 also keeps the divisions below from dividing by zero.
        const float own = (wa + wb) * lw;
        if (own <= 0) continue;
        Offset mixed;
        mixed.position = (a[p].position * wa + b[p].position * wb) / (wa + wb);
        mixed.euler = (a[p].euler * wa + b[p].euler * wb) / (wa + wb);
        mixed.scale = (a[p].scale * wa + b[p].scale * wb) / (wa + wb);
        // Dividing by wa + wb gives the pose at full strength, and k alone applies the fade. If
        // "carry" fades in from a pose that leaves the arms alone, with w 0.25 and layer weight 1,
        // the mix is -75 degrees and k is 0.25, so an arm at 10 goes to -11.25.
        const float k = l == 0 ? 1.0f : own;
        total[p].position += (mixed.position - total[p].position) * k;
        total[p].euler += (mixed.euler - total[p].euler) * k;
        total[p].scale += (mixed.scale - total[p].scale) * k;
      }
    }
  }
  for (int p = 0; p < kPartCount; ++p) {
    SceneObject* o = parts_[p].object.get();
    if (!o) continue;
    // Computed from the stored rest transform, not the current one, so offsets never add up over
    // frames. Anything else that sets a bound part's local transform is overwritten here.
    o->setLocalPosition(parts_[p].position + total[p].position);
    o->setLocalRotation(parts_[p].rotation * quatFromEuler(total[p].euler));
    o->setLocalScale(parts_[p].scale * total[p].scale);
  }
}

}  // namespace tp
