#pragma once
// TriggerZone: sits beside a trigger collider and re-publishes the reports its object gets as
// events, so code elsewhere (a cash area, an aquarium) can subscribe without a component of its
// own on the zone. Each event carries the other collider. The physics world owns the reports;
// this only forwards them, in the order they are delivered to the object's components.

#include "platform/physics/collider.h"
#include "platform/scene/event.h"

namespace tp {

class TriggerZone : public Component {
 public:
  Event<Collider&> OnEnter;
  Event<Collider&> OnStay;  ///< once per physics step while the other collider stays inside
  Event<Collider&> OnExit;

  static void describe(Schema<TriggerZone>&) {}

  void onStart() override;
  void onTriggerEnter(Collider& other) override { OnEnter(other); }
  void onTriggerStay(Collider& other) override { OnStay(other); }
  void onTriggerExit(Collider& other) override { OnExit(other); }
};

}  // namespace tp
