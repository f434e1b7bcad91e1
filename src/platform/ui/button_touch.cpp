// Registration and reactions of the two pointer widgets, Button and TouchArea.
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/touch_area.h"

namespace tp {

void Button::describe(Schema<Button>& s) {
  s.field("interactable", &Button::interactable);
  s.field("onClick", &Button::onClick);
  s.field("pressedScale", &Button::pressedScale);
  s.field("pressedDarken", &Button::pressedDarken);
  s.method("SetInteractable", &Button::setInteractable);
  s.method("Click", &Button::click);
}

void Button::click() {
  runCalls(onClick);
  OnClick();
}

void TouchArea::describe(Schema<TouchArea>& s) {
  s.field("interactable", &TouchArea::interactable);
  s.field("onPointerDown", &TouchArea::onPointerDown);
  s.field("onPointerUp", &TouchArea::onPointerUp);
  s.field("onDrag", &TouchArea::onDrag);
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
