#pragma once
// Button: a widget that clicks when a press starts and ends on it. A click runs the authored
// onClick calls (registered methods, in order), then the C++ OnClick event. While held under
// the finger it shows pressed: its subtree shrinks a little and darkens. The UI system routes
// the pointer and sets the pressed state; the button owns only its settings and listeners.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_call.h"

namespace tp {

template <class T>
class Schema;

class Button : public Component {
 public:
  bool interactable = true;     ///< false: presses on it do nothing (it still blocks them)
  std::vector<UiCall> onClick;  ///< authored: [{"target": "@id:Type", "method": "Name", "arg": …}]
  float pressedScale = 0.94f;   ///< size while held, 0-1
  float pressedDarken = 0.8f;   ///< colour factor while held, 0-1
  Event<> OnClick;

  static void describe(Schema<Button>& s) {
    s.field("interactable", &Button::interactable);
    s.field("onClick", &Button::onClick);
    s.field("pressedScale", &Button::pressedScale);
    s.field("pressedDarken", &Button::pressedDarken);
    s.method("SetInteractable", &Button::setInteractable);
    s.method("Click", &Button::click);
  }

  void setInteractable(bool on) { interactable = on; }
  /// Held down under the finger right now.
  bool pressed() const { return pressed_; }
  /// Runs onClick and OnClick as a click would (the UI system calls it; tests and tutorials may).
  void click();

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace tp
