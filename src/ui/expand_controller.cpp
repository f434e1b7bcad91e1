/*
 * Resizes the view between its starting size and its first child's size, following the fraction
 * dt, which is kept between taps. Each tap restarts Animate from the current dt in the opposite
 * direction, so a tap halfway reverses from where the panel stands.
 */
#include "ui/expand_controller.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace tp {

void ExpandController::onCreate() {
  // (The engine lays out without aspect-ratio fitters, so there is none to switch off here.)
  view_ = getComponent<RectTransform>();
  if (SceneObject* first = object().child(0)) content_ = first->getComponent<RectTransform>();
  if (RectTransform* v = view_.get()) defaultSize_ = v->sizeDelta;
  button_ = getComponentInChildren<Button>(true);
  if (Button* b = button_.get()) b->OnClick.add(this, &ExpandController::OnMainBtn);
}

void ExpandController::onDestroy() {
  if (Button* b = button_.get()) b->OnClick.remove(this, &ExpandController::OnMainBtn);
}

void ExpandController::OnMainBtn() {
  stopRoutine(anim_);
  anim_ = startRoutine(Animate());
}

TimedRoutine ExpandController::Animate() {
  isExpanded = !isExpanded;
  while (dt >= 0 && dt <= 1) {
    applySize();
    dt += (isExpanded ? speed : -speed) * Time::delta;
    co_await endOfFrame();
  }
  // The last step overshoots, say to 1.02. Clamping gives the exact end size and keeps dt within
  // the loop's condition; otherwise the next tap would skip its animation.
  dt = std::clamp(dt, 0.0f, 1.0f);
  applySize();
}

void ExpandController::applySize() {
  RectTransform* v = view_.get();
  RectTransform* c = content_.get();
  if (!v || !c) return;
  // With a starting height of 100 and content of 300, dt = 0.5 gives 200.
  v->sizeDelta = defaultSize_ + (c->sizeDelta - defaultSize_) * std::clamp(dt, 0.0f, 1.0f);
}

void ExpandController::onDisable() {
  stopRoutine(anim_);
  dt = 0;
  isExpanded = false;
  if (RectTransform* v = view_.get()) v->sizeDelta = defaultSize_;
}

}  // namespace tp
