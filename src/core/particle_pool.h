#pragma once
// ParticlePool: the pooled wrapper for one-shot particle effects (splashes, puffs). An instance is
// taken from its template's pool, placed, played and handed back after ParticleDuration seconds;
// it stays switched on while its last particles fade, and switching it off never returns it.

#include "core/pooled_object.h"
#include "platform/render/particle_system.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class ParticlePool : public PooledObject {
 public:
  Ref<ParticleSystem> Particle;  ///< the effect; default the particle system on this object
  float ParticleDuration = 2;    ///< seconds after a timed play until the effect is stopped and returned

  static void describe(Schema<ParticlePool>& s) {
    s.base<PooledObject>();
    s.field("Particle", &ParticlePool::Particle);
    s.field("ParticleDuration", &ParticlePool::ParticleDuration);
    s.method("Finish", &ParticlePool::Finish).method("PlayOneTimeUse", &ParticlePool::PlayOneTimeUse);
  }

  /// Called for the template: an instance at local position `pos` (its parent unchanged), scaled
  /// `size`, playing; with `Auto` it returns itself after ParticleDuration. Null for a missing
  /// template (nothing plays).
  static ParticlePool* Play(const TemplateRef& tpl, const Vec3& pos, float size, bool Auto);
  /// Schedules Finish after ParticleDuration.
  void CountDown();
  /// Stops emitting and marks the instance available; it stays switched on.
  void Finish();
  /// Parents the instance under `target` with identity local placement.
  void Attach(SceneObject* target);
  /// Turns the instance so its forward axis points along `Direction` (a zero direction changes nothing).
  void SetForward(const Vec3& Direction);
  /// For an instance already placed: schedules its return, then plays it.
  void PlayOneTimeUse();

  void ObjectInitiated() override;
  void onCreate() override;
  void onDisable() override {}  // effects return only through Finish
};

}  // namespace tp
