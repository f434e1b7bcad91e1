/*
 * Drives one touch marker's visibility and position; hiding ends in OnHideAnimationFinished,
 * called directly when there is no animator.
 */
#include "player/touch_indicator.h"

#include "platform/anim/animator.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace tp {

void TouchIndicator::onCreate() {
  rect_ = getComponent<RectTransform>();
  anim_ = getComponentInChildren<Animator>(true);
}

void TouchIndicator::onStart() {
  if (RectTransform* r = rect_.get()) r->anchoredPosition = Vec2(0);
}

void TouchIndicator::Show(Vec2 point) {
  object().setActive(true);
  shown_ = true;
  if (Animator* a = anim_.get()) a->setBool("Shown", true);
  // Both anchors meet at the point, so with the zero anchoredPosition from onStart the marker
  // keeps its place at any screen size.
  if (RectTransform* r = rect_.get()) r->anchorMin = r->anchorMax = point;
}

void TouchIndicator::Hide() {
  if (!object().activeSelf()) return;
  shown_ = false;
  if (Animator* a = anim_.get())
    a->setBool("Shown", false);
  else
    OnHideAnimationFinished();
}

}  // namespace tp
