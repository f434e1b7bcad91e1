#pragma once
// EntranceZone: the glowing stand zone in front of the cashier, the shop stations and the
// collection view. A carrier stepping in runs the authored TriggerEnter reactions and plays the
// short EnterPs burst; stepping out runs TriggerExit. Its owner switches the glow (MainPs) and the
// zone itself on and off. The physics reports own the truth about who is inside; this only relays.
//
// Only bodies tagged "Carrier" count. The zone's trigger collider must sit on this object.

#include "core/trigger_event.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class EntranceZone : public Component {
 public:
  // ---- authored ----
  TriggerEvent TriggerEnter;    ///< reactions to a carrier stepping in, handed its collider
  TriggerEvent TriggerExit;     ///< reactions to a carrier stepping out
  Ref<ParticleSystem> EnterPs;  ///< burst played on every entry; may be absent
  Ref<ParticleSystem> MainPs;   ///< the standing glow, with its children; may be absent
  Ref<Collider> col;            ///< the zone's trigger; default the first collider on this object

  static constexpr const char* kCarrierTag = "Carrier";

  /// Plays (true) or stops (false) MainPs and its children.
  void ActivatePs(bool on);
  /// ActivatePs(on), and enables or disables col: a switched-off zone reports nobody.
  void Activate(bool on);

  static void describe(Schema<EntranceZone>& s) {
    s.field("TriggerEnter", &EntranceZone::TriggerEnter);
    s.field("TriggerExit", &EntranceZone::TriggerExit);
    s.field("EnterPs", &EntranceZone::EnterPs);
    s.field("MainPs", &EntranceZone::MainPs);
    s.field("col", &EntranceZone::col);
    s.method("ActivatePs", &EntranceZone::ActivatePs);
    s.method("Activate", &EntranceZone::Activate);
  }
  void onCreate() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace tp
