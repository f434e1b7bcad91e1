#pragma once
// ParticleSystem: puffs, sparkles and splashes, simulated on the CPU in the component's tick so that
// headless runs keep the same counts as the window. Particles live in world space in a fixed pool
// of `maxParticles` (made once, never grown per frame); the window draws them as camera-facing quads.
//
// Emission: `burstCount` at the start of every cycle plus `rateOverTime` per second, for `duration`
// seconds per cycle (again and again when looping). The emitter shape points along the object's up.

#include <string>
#include <utility>
#include <vector>

#include "platform/render/live_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

enum class EmitterShape {
  Sphere,  ///< from inside a ball of `shapeRadius`, flying outwards
  Cone,    ///< from a disc of `shapeRadius`, within `coneAngle` of the object's up
};

template <>
struct EnumNames<EmitterShape> {
  static const std::vector<std::pair<std::string, EmitterShape>>& entries();
};

class ParticleSystem : public Component, public LiveList<ParticleSystem> {
 public:
  struct Particle {
    Vec3 position{0};  ///< world metres
    Vec3 velocity{0};  ///< metres per second
    float age = 0;     ///< seconds
    float lifetime = 1;
  };

  // ---- main ----
  float duration = 1;  ///< seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  ///< starts playing each time the component is enabled
  int maxParticles = 200;   ///< pool size, fixed when the component is created
  // ---- emission ----
  int burstCount = 0;       ///< particles at the start of each cycle
  float rateOverTime = 10;  ///< particles per second during a cycle
  // ---- each particle ----
  float startLifetime = 1;       ///< seconds
  float startSpeed = 2;          ///< metres per second
  float startSize = 0.3f;        ///< metres across
  float endSize = 1;             ///< size multiplier reached at the end of life
  Color startColor{1, 1, 1, 1};  ///< colour over life: from startColor at birth ...
  Color endColor{1, 1, 1, 0};    ///< ... to endColor at death (alpha 0 fades out)
  float gravity = 0;             ///< multiples of 9.81 m/s² pulling down
  SpriteShape look = SpriteShape::SoftDisc;
  // ---- shape ----
  EmitterShape shape = EmitterShape::Cone;
  float shapeRadius = 0.1f;  ///< metres
  float coneAngle = 25;      ///< degrees from the axis

  static void describe(Schema<ParticleSystem>& s) {
    s.field("Duration", &ParticleSystem::duration)
        .field("Looping", &ParticleSystem::looping)
        .field("PlayOnAwake", &ParticleSystem::playOnAwake)
        .field("MaxParticles", &ParticleSystem::maxParticles)
        .between(0, 10000)
        .field("BurstCount", &ParticleSystem::burstCount)
        .between(0, 10000)
        .field("RateOverTime", &ParticleSystem::rateOverTime)
        .between(0, 10000)
        .field("StartLifetime", &ParticleSystem::startLifetime)
        .field("StartSpeed", &ParticleSystem::startSpeed)
        .field("StartSize", &ParticleSystem::startSize)
        .field("EndSize", &ParticleSystem::endSize)
        .field("StartColor", &ParticleSystem::startColor)
        .field("EndColor", &ParticleSystem::endColor)
        .field("Gravity", &ParticleSystem::gravity)
        .field("Look", &ParticleSystem::look)
        .field("Shape", &ParticleSystem::shape)
        .field("ShapeRadius", &ParticleSystem::shapeRadius)
        .field("ConeAngle", &ParticleSystem::coneAngle);
    s.method("Play", &ParticleSystem::playAll)
        .method("Stop", &ParticleSystem::stopAll)
        .method("Clear", &ParticleSystem::clearAll);
  }

  /// Starts emitting from the top of a cycle (and the same on child systems when asked).
  void play(bool withChildren = true);
  /// Stops emitting; the live particles finish their lives and fade out.
  void stop(bool withChildren = true);
  /// Removes every live particle at once.
  void clear(bool withChildren = true);
  /// True from play() until stop(), or until a one-shot system's cycle and last particle are over.
  bool isPlaying() const { return playing_; }
  int particleCount() const { return alive_; }
  const Particle& particle(int i) const { return pool_[i]; }
  /// Emits `count` particles now (within the pool's room), whether playing or not.
  void emit(int count);
  // named methods for buttons and animation events (whole tree, as play() does)
  void playAll() { play(); }
  void stopAll() { stop(); }
  void clearAll() { clear(); }

  /// Colour and size of a particle now, as drawn.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override { leave(this); }
  void tick() override;

 private:
  void playSelf();
  void fitPool();
  void stopSelf() {
    emitting_ = false;
    playing_ = false;
  }
  void clearSelf() { alive_ = 0; }
  template <class F>
  void forTree(bool withChildren, F&& f);

  std::vector<Particle> pool_;
  int alive_ = 0;
  float cycleTime_ = 0;  // seconds into the current cycle
  float emitCarry_ = 0;  // fractional particles owed by the rate
  bool playing_ = false;
  bool emitting_ = false;
  bool burstDue_ = false;
};

}  // namespace tp
