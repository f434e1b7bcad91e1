/*
 * Filters trigger reports by the carrier tag and relays them to the authored reactions, while
 * Activate switches glow and collider together.
 */
#include "customers/entrance_zone.h"

#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

namespace tp {

void EntranceZone::onCreate() {
  // An authored collider wins; the lookup only fills an empty reference.
  if (!col) col = object().getComponent<Collider>();
}

void EntranceZone::onTriggerEnter(Collider& other) {
  if (!other.compareTag(kCarrierTag)) return;
  TriggerEnter.Invoke(other);
  if (ParticleSystem* ps = EnterPs.get()) ps->play();
}

void EntranceZone::onTriggerExit(Collider& other) {
  if (!other.compareTag(kCarrierTag)) return;
  TriggerExit.Invoke(other);
}

void EntranceZone::ActivatePs(bool on) {
  ParticleSystem* ps = MainPs.get();
  if (!ps) return;
  if (on)
    ps->play(true);
  else
    ps->stop(true);
}

void EntranceZone::Activate(bool on) {
  ActivatePs(on);
  // Still reached when MainPs is absent, as ActivatePs returns early only from itself.
  if (Collider* c = col.get()) c->setEnabled(on);
}

}  // namespace tp
