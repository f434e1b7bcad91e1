#pragma once
// TutorialLink: what the money parts, the shop and the customer spawner read of the world's
// tutorial sequencer (TutorialManager, worlds/) — whether adverts and offers may appear yet,
// whether its guiding line is on, the event it raises after every pointer change — and the one
// call the steps make on it, PointerActivation. The sequencer stands above every reader, so it
// hands itself over here from its onCreate (Attach) and the link forgets it by itself once the
// sequencer is destroyed.
//
// The sequencer owns the truth: AdActive is its class-wide switch (false while a world's tutorial
// runs, true once far enough along or in a finished world); with no sequencer in the scene (the
// overworld, a world whose tutorial is done and switched off, a test scene) adverts and offers are
// allowed.

#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

namespace tp {

class TutorialLink {
 public:
  /// The sequencer's class-wide switch: adverts and offers allowed by the tutorial's progress.
  static inline bool AdActive = false;
  /// The guiding line is shown. Written by whoever changes the pointers (the sequencer).
  static inline bool IsPointerActive = false;
  /// Time::realtime when the running sequencer started (the interstitials allow adverts once a
  /// tutorial has run long enough). Written by the sequencer.
  static inline double StartedAt = 0;
  /// Raised after every pointer change with whether the guiding line is shown. Subscribers remove
  /// themselves before they go.
  static inline Event<bool> OnArrowActivate;

  /// Adverts and offers may appear: AdActive, or no running sequencer in the scene.
  static bool AdActivation() { return AdActive || !Present(); }

  /// The sequencer hands itself over (null `owner`: forget it). `pointer` shows or hides the
  /// pointers of its current step.
  static void Attach(Component* owner, std::function<void(bool)> pointer) {
    owner_() = owner;
    pointer_() = owner ? std::move(pointer) : nullptr;
  }
  /// Forgets `who` if it is the attached sequencer.
  static void Detach(const Component* who) {
    if (owner_().get() == who) Attach(nullptr, nullptr);
  }
  /// A running sequencer is attached and switched on.
  static bool Present() {
    Component* c = owner_().get();
    return c && c->enabled() && c->object().activeInHierarchy();
  }

  /// Shows or hides the pointers of the current step. With no sequencer it only records the state
  /// and announces it (the cashier's own line reads it).
  static void PointerActivation(bool Activate) {
    if (Present() && pointer_()) {
      pointer_()(Activate);
      return;
    }
    IsPointerActive = Activate;
    if (!OnArrowActivate.empty()) OnArrowActivate(Activate);
  }

  /// Back to the defaults (a scene change, a new test).
  static void Reset() {
    AdActive = false;
    IsPointerActive = false;
    StartedAt = 0;
    OnArrowActivate.clear();
    Attach(nullptr, nullptr);
  }

 private:
  static Ref<Component>& owner_() {
    static Ref<Component> o;
    return o;
  }
  static std::function<void(bool)>& pointer_() {
    static std::function<void(bool)> f;
    return f;
  }
};

}  // namespace tp
