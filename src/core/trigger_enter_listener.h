#pragma once
// TriggerEnterListener: wires a trigger report to authored reactions with no code of its own: when
// another body enters this object's trigger, every target of OnReport is called with that body's
// collider, in order. The physics world owns the reports; this relays.

#include "core/trigger_event.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class TriggerEnterListener : public Component {
 public:
  TriggerEvent OnReport;  ///< authored reactions, run in order

  static void describe(Schema<TriggerEnterListener>& s) {
    s.field("OnReport", &TriggerEnterListener::OnReport);
  }
  void onTriggerEnter(Collider& other) override { OnReport.Invoke(other); }
};

}  // namespace tp
