#pragma once
// TouchArea: the game's full-screen touch surface behind the HUD; the joystick listens to it.
// A press that starts on it (and not on a button above it) belongs to it until release: every
// move is a drag, even over buttons. Positions are screen pixels, origin bottom-left. The UI
// system routes the pointer; the area owns its settings and listeners.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_call.h"

namespace tp {

template <class T>
class Schema;

class TouchArea : public Component {
 public:
  bool interactable = true;
  std::vector<UiCall> onPointerDown;  ///< authored calls, as on a Button
  std::vector<UiCall> onPointerUp;
  std::vector<UiCall> onDrag;  ///< run on every frame the held pointer moved
  Event<Vec2> OnPointerDown;   ///< screen pixels where the press began
  Event<Vec2> OnPointerUp;     ///< screen pixels where it ended
  Event<Vec2> OnDrag;          ///< screen pixels, each frame the pointer moved while held

  static void describe(Schema<TouchArea>& s) {
    s.field("interactable", &TouchArea::interactable);
    s.field("onPointerDown", &TouchArea::onPointerDown);
    s.field("onPointerUp", &TouchArea::onPointerUp);
    s.field("onDrag", &TouchArea::onDrag);
  }

  /// Held by a press that began on this area.
  bool held() const { return held_; }

 private:
  friend class UiSystem;
  void pointerDown(Vec2 p);
  void pointerUp(Vec2 p);
  void drag(Vec2 p);
  bool held_ = false;
};

}  // namespace tp
