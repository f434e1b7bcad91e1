#pragma once
// TutorialManager (link): what the money parts and the customer spawner read of the world's
// tutorial sequencer — whether adverts and offers may appear yet, whether its guiding line is on,
// and the event it raises after every pointer change.
//
// Stand-in until the tutorial sequencer lands: the class-wide values keep their defaults (adverts
// and offers not yet allowed, no guiding line) unless a test or tool sets them, and nobody raises
// OnArrowActivate. The sequencer will own these values; readers keep their call sites
// (TutorialManager::AdActivation, TutorialManager::IsPointerActive, TutorialManager::OnArrowActivate).

#include "platform/scene/event.h"

namespace tp {

class TutorialManager {
 public:
  /// Adverts and offers may appear (the tutorial is far enough along). Default false.
  static inline bool AdActivation = false;
  /// The sequencer's guiding line is shown. Default false.
  static inline bool IsPointerActive = false;
  /// Raised after every pointer change with whether the guiding line is shown. Subscribers remove
  /// themselves before they go.
  static inline Event<bool> OnArrowActivate;

  /// Back to the defaults (a scene change, a new test).
  static void Reset() {
    AdActivation = false;
    IsPointerActive = false;
    OnArrowActivate.clear();
  }
};

}  // namespace tp
