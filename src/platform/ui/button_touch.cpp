// Registration and reactions of the two pointer widgets, Button and TouchArea.
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/touch_area.h"

namespace tp {

void Button::click() {
  runCalls(onClick);
  OnClick();
}

void TouchArea::pointerDown(Vec2 p) {
  held_ = true;
  runCalls(onPointerDown);
  OnPointerDown(p);
}

void TouchArea::pointerUp(Vec2 p) {
  held_ = false;
  runCalls(onPointerUp);
  OnPointerUp(p);
}

void TouchArea::drag(Vec2 p) {
  runCalls(onDrag);
  OnDrag(p);
}

}  // namespace tp
