/*
 * Turns a widget's anchors, pivot, position and size into a rectangle, then into canvas units and
 * screen pixels. computeFrame climbs to the root canvas, or to the topmost object, and childFrame
 * applies one object at a time on the way back down, with rectIn doing the arithmetic. No frame is
 * stored, so a query sees the current fields but walks the parents again.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/scene/type_registry.h"
#include "platform/ui/canvas.h"

namespace tp {

void RectTransform::onCreate() {
  settleAuthoredEdges();
}

void RectTransform::settleAuthoredEdges() {
  // Either edge may go first, since each setter holds the opposite one still. Clearing the flags
  // keeps a second call from undoing later moves.
  if (hasAuthoredMin_) setOffsetMin(authoredMin_);
  if (hasAuthoredMax_) setOffsetMax(authoredMax_);
  hasAuthoredMin_ = hasAuthoredMax_ = false;
}

void RectTransform::setOffsetMin(Vec2 v) {
  const Vec2 d = v - offsetMin();
  // Size and position change together so offsetMax stays put: with size 100, pivot 0.5 and
  // position 0, moving offsetMin from -50 to -30 gives size 80, position 10 and offsetMax still
  // 50.
  sizeDelta -= d;
  anchoredPosition += d * (Vec2(1) - pivot);
}

void RectTransform::setOffsetMax(Vec2 v) {
  const Vec2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += d * pivot;
}

void RectTransform::stretch(Vec2 insetMin, Vec2 insetMax) {
  anchorMin = Vec2(0);
  anchorMax = Vec2(1);
  anchoredPosition = Vec2(0);
  sizeDelta = Vec2(0);
  setOffsetMin(insetMin);
  setOffsetMax(-insetMax);
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
  const Vec2 aMin = parent.at(anchorMin), aMax = parent.at(anchorMax);
  const Vec2 size = (aMax - aMin) + sizeDelta;
  // In a parent 0 to 200 wide, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give size 180, pivot
  // point 100 and a span of 10 to 190.
  const Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
  const Vec2 min = pivotPoint - size * pivot;
  return {min, min + size};
}

UiFrame childFrame(const SceneObject& o, const UiFrame& parent) {
  if (const auto* c = o.getComponent<Canvas>(); c && c->isRoot())
    return {{Vec2(0), c->size()}, Affine2(1.0f), c};
  const auto* rt = o.getComponent<RectTransform>();
  // The object's own scale and rotation are not applied here, so they do not reach widgets below
  // it.
  if (!rt) return parent;
  UiFrame f;
  f.canvas = parent.canvas;
  f.rect = rt->rectIn(parent.rect);
  f.toCanvas = parent.toCanvas;
  const Vec3 s = o.localScale();
  const Quat& q = o.localRotation();
  if (s.x != 1 || s.y != 1 || q != Quat(1, 0, 0, 0)) {
    const Vec3 x = q * kRight;  // the turn about Z as the UI sees it
    const float deg = glm::degrees(std::atan2(x.y, x.x));
    // Multiplying on the right applies this widget's own turn first and its parents' after it.
    f.toCanvas = parent.toCanvas * scaleRotateAbout(f.rect.at(rt->pivot), Vec2(s.x, s.y), deg);
  }
  return f;
}

UiFrame computeFrame(const SceneObject& o) {
  if (const auto* c = o.getComponent<Canvas>(); c && c->isRoot()) return childFrame(o, {});
  const UiFrame parent = o.parent() ? computeFrame(*o.parent()) : UiFrame{};
  return childFrame(o, parent);
}

UiFrame RectTransform::frame() const {
  return computeFrame(object());
}

void RectTransform::canvasCorners(Vec2 out[4]) const {
  const UiFrame f = frame();
  out[0] = apply(f.toCanvas, f.rect.min);
  out[1] = apply(f.toCanvas, {f.rect.max.x, f.rect.min.y});
  out[2] = apply(f.toCanvas, f.rect.max);
  out[3] = apply(f.toCanvas, {f.rect.min.x, f.rect.max.y});
}

UiRect RectTransform::screenRect() const {
  const UiFrame f = frame();
  const float scale = f.canvas ? f.canvas->scaleFactor() : 1.0f;
  Vec2 c[4];
  canvasCorners(c);
  UiRect r{c[0], c[0]};
  for (const Vec2& p : c) {
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return {r.min * scale, r.max * scale};
}

bool RectTransform::frameContains(const UiFrame& f, Vec2 canvasPoint) {
  return f.rect.contains(apply(glm::inverse(f.toCanvas), canvasPoint));
}

bool RectTransform::containsScreenPoint(Vec2 px) const {
  const UiFrame f = frame();
  const float scale = f.canvas ? f.canvas->scaleFactor() : 1.0f;
  return frameContains(f, px / scale);
}

}  // namespace tp
