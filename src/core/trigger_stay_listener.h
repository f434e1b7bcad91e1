#pragma once
// TriggerStayListener: wires a trigger report to authored reactions with no code of its own: on
// every physics step while another body stays inside this object's trigger, every target of
// OnReport is called with that body's collider. The physics world owns the reports; this relays.

#include "core/trigger_event.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class TriggerStayListener : public Component {
 public:
  TriggerEvent OnReport;  ///< authored reactions, run in order

  static void describe(Schema<TriggerStayListener>& s) {
    s.field("OnReport", &TriggerStayListener::OnReport);
  }
  void onTriggerStay(Collider& other) override { OnReport.Invoke(other); }
};

}  // namespace tp
