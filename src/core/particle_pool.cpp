/*
 * Play takes a pooled instance, places it and starts its effect; the delayed Finish then stops it
 * and fires OnDestroyEvent, which ObjectInitiated also fires so that a new instance starts out
 * available.
 */
#include "core/particle_pool.h"

#include <cmath>

#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace tp {

void ParticlePool::onCreate() {
  // A reference already set is kept; the search may find nothing, so later uses test the pointer.
  if (!Particle) Particle = getComponentInChildren<ParticleSystem>(true);
}

void ParticlePool::ObjectInitiated() {
  if (OnDestroyEvent) OnDestroyEvent();  // available before the pool switches it off
}

ParticlePool* ParticlePool::Play(const TemplateRef& tpl, const Vec3& pos, float size, bool Auto) {
  if (!tpl) return nullptr;
  auto* p = Get<ParticlePool>(tpl, true);
  if (!p) return nullptr;
  p->object().setLocalScale(Vec3(size));
  p->object().setLocalPosition(pos);
  if (ParticleSystem* ps = p->Particle.get()) ps->play(true);
  // Without Auto no return is scheduled: the caller must see that Finish runs.
  if (Auto) p->CountDown();
  return p;
}

void ParticlePool::CountDown() {
  invoke(&ParticlePool::Finish, ParticleDuration);
}

void ParticlePool::Finish() {
  if (ParticleSystem* ps = Particle.get()) ps->stop(true);
  if (OnDestroyEvent) OnDestroyEvent();
}

void ParticlePool::SetForward(const Vec3& Direction) {
  // Compares the squared length, so anything shorter than 1e-6 is ignored; normalizing zero would
  // give NaN.
  if (glm::dot(Direction, Direction) < 1e-12f) return;
  const Vec3 forward = glm::normalize(Direction);
  // lookRotation needs an up that is not along the forward axis
  const Vec3 up = std::abs(forward.y) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // Direction (0, 5, 0) gives forward (0, 1, 0), so up becomes (0, 0, 1).
  object().setRotation(lookRotation(forward, up));
}

void ParticlePool::PlayOneTimeUse() {
  CountDown();
  if (ParticleSystem* ps = Particle.get()) ps->play(true);
}

void ParticlePool::Attach(SceneObject* target) {
  object().setParent(target, false);
  // Follows the parent change, since local values are relative to the parent; the scale from Play
  // is dropped too.
  object().setLocalPosition(Vec3(0));
  object().setLocalRotation(Quat(1, 0, 0, 0));
  object().setLocalScale(Vec3(1));
}

}  // namespace tp
