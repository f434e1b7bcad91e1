#pragma once
// VipTutorial: the VIP buyer's one-time demonstration. The first time any world starts with it
// ("VIPTutorial" not yet stored), it marks the demonstration as shown at once and, 2 s later, asks
// the customer spawner to send a VIP that tips. Not a sequencer step; it sends no event.

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class VipTutorial : public Component {
 public:
  static constexpr const char* Key = "VIPTutorial";  ///< global int 1/0: the demonstration was shown
  static constexpr float kDelay = 2;                 ///< seconds from start to the demonstration

  static void describe(Schema<VipTutorial>& s) { s.method("StartTutorial", &VipTutorial::StartTutorial); }

  void StartTutorial();
  void onStart() override;
};

}  // namespace tp
