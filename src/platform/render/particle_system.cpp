#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "platform/time/time.h"

namespace tp {

const std::vector<std::pair<std::string, EmitterShape>>& EnumNames<EmitterShape>::entries() {
  static const std::vector<std::pair<std::string, EmitterShape>> e{{"Sphere", EmitterShape::Sphere},
                                                                   {"Cone", EmitterShape::Cone}};
  return e;
}

void ParticleSystem::onCreate() {
  fitPool();
}

// The pool is sized once; code that changes maxParticles after creation gets it resized on the
// next play(), never during the frame loop's steady state.
void ParticleSystem::fitPool() {
  const size_t want = static_cast<size_t>(std::max(0, maxParticles));
  if (pool_.size() == want) return;
  pool_.resize(want);
  alive_ = std::min(alive_, static_cast<int>(want));
}

void ParticleSystem::onEnable() {
  join(this);
  if (playOnAwake) playSelf();
}

template <class F>
void ParticleSystem::forTree(bool withChildren, F&& f) {
  // Walks the object tree by hand: play/stop on a pooled effect must not allocate.
  struct Walk {
    static void run(SceneObject& o, F& fn) {
      for (auto& c : o.components())
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) fn(*ps);
      for (SceneObject* ch : o.children()) run(*ch, fn);
    }
  };
  if (!withChildren) {
    f(*this);
    return;
  }
  Walk::run(object(), f);
}

void ParticleSystem::play(bool withChildren) {
  forTree(withChildren, [](ParticleSystem& p) { p.playSelf(); });
}
void ParticleSystem::stop(bool withChildren) {
  forTree(withChildren, [](ParticleSystem& p) { p.stopSelf(); });
}
void ParticleSystem::clear(bool withChildren) {
  forTree(withChildren, [](ParticleSystem& p) { p.clearSelf(); });
}

void ParticleSystem::playSelf() {
  fitPool();
  playing_ = emitting_ = true;
  burstDue_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::emit(int count) {
  if (pool_.empty()) return;  // not created yet (an inactive object): nothing to hold them
  const SceneObject& o = object();
  const Vec3 origin = o.position();
  const Quat rot = o.rotation();
  const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  for (int i = 0; i < count && alive_ < static_cast<int>(pool_.size()); ++i) {
    Particle& p = pool_[alive_++];
    Vec3 dir, start;
    if (shape == EmitterShape::Sphere) {
      dir = Random::onUnitSphere();
      start = dir * (shapeRadius * Random::value());
    } else {
      // a direction inside the cone around +Y, spread evenly over the cap
      const float cosT = Random::range(cosMax, 1.0f);
      const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
      const float phi = Random::range(0.0f, 6.2831853f);
      dir = Vec3(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
      const Vec2 disc = Random::insideUnitCircle() * shapeRadius;
      start = Vec3(disc.x, 0, disc.y);
    }
    p.position = origin + rot * start;
    p.velocity = rot * dir * startSpeed;
    p.age = 0;
    p.lifetime = std::max(0.01f, startLifetime);
  }
}

void ParticleSystem::tick() {
  const float dt = Time::delta;
  // 1. age and move the live ones; the dead are swapped out of the pool's live range
  const Vec3 pull(0, -9.81f * gravity * dt, 0);
  for (int i = 0; i < alive_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool_[--alive_];
      continue;
    }
    p.velocity += pull;
    p.position += p.velocity * dt;
    ++i;
  }
  // 2. emit for this cycle
  if (emitting_) {
    if (burstDue_) {
      burstDue_ = false;
      emit(burstCount);
    }
    emitCarry_ += rateOverTime * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    emit(n);
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
      if (looping) {
        cycleTime_ -= duration;
        burstDue_ = true;
      } else {
        emitting_ = false;
      }
    }
  }
  // 3. a one-shot system is over once its last particle is gone
  if (playing_ && !emitting_ && alive_ == 0) playing_ = false;
}

Color ParticleSystem::colorOf(const Particle& p) const {
  return Color::lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::sizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startSize * (1 + (endSize - 1) * t);
}

}  // namespace tp
