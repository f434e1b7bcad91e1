/*
 * Places and animates the on-screen joystick, taking finger positions in screen pixels and moving
 * its rects in canvas units, with pixelsPerUnit() as the one factor between the two. onCreate()
 * has to come first: it records the rest pose that Reset() restores and measures HandleRange,
 * which limits the knob. SetPosition() jumps at once, while SetHandlePosition() advances base and
 * knob by one time-scaled step and so expects one call per frame.
 */
#include "player/joy_pad.h"

#include <cmath>

#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tp {

void JoyPad::onCreate() {
  if (!RectT) RectT = getComponent<RectTransform>();
  if (!RectT) return;
  restPosition_ = RectT->anchoredPosition;
  restSize_ = RectT->sizeDelta;
  const float baseWidth = RectT->rect().size().x;
  const float knobWidth = Handle ? Handle->rect().size().x : 0.0f;
  // A base 200 units wide with a knob of 80 at 2 pixels per unit gives 60 * 2 = 120 pixels; a knob
  // wider than its base gives 0.
  HandleRange = std::max(0.0f, (baseWidth - knobWidth) * 0.5f) * pixelsPerUnit();
}

float JoyPad::pixelsPerUnit() const {
  const Canvas* c = RectT ? RectT->object().getComponentInParent<Canvas>(true) : nullptr;
  const float s = c ? c->root().scaleFactor() : 1.0f;
  return s > 0 ? s : 1.0f;
}

Vec3 JoyPad::Pos() const {
  if (!RectT) return Vec3(0);
  const Vec2 c = RectT->screenRect().center();
  return {c.x, c.y, 0};
}

Vec2 JoyPad::handleOffset() const {
  return Handle ? Handle->anchoredPosition * pixelsPerUnit() : Vec2(0);
}

void JoyPad::moveBase(Vec2 pixels) {
  if (RectT) RectT->anchoredPosition += pixels / pixelsPerUnit();
}

void JoyPad::SetPosition(const Vec3& p) {
  const Vec3 centre = Pos();
  moveBase(Vec2(p.x - centre.x, p.y - centre.y));
  if (Handle) Handle->anchoredPosition = Vec2(0);
}

void JoyPad::SetHandlePosition(const Vec3& p) {
  const float ppu = pixelsPerUnit();
  const Vec3 centre = Pos();
  const Vec3 o(p.x - centre.x, p.y - centre.y, 0);
  const float len = glm::length(o);
  // Beyond the rim the offset is shortened but keeps its direction: (300, 400) with a range of 100
  // becomes (60, 80).
  const Vec3 k = len > HandleRange && len > 0 ? o * (HandleRange / len) : o;
  const float step = HandleFollowSpeed * Time::delta;  // canvas units this frame

  if (Follow && len > 0 && len >= HandleRange) {
    // The base heads for the point that leaves the finger exactly on the rim: 150 pixels away with
    // a range of 100, it has 50 to go.
    const Vec3 target = centre + o / len * (len - HandleRange);
    const Vec3 moved = ConstSpeedInterpolation(centre, target, step * ppu);
    moveBase(Vec2(moved.x - centre.x, moved.y - centre.y));
  }
  if (Handle) {
    const Vec3 knob(Handle->anchoredPosition, 0);
    const Vec3 next = ConstSpeedInterpolation(knob, k / ppu, step);
    Handle->anchoredPosition = Vec2(next);
    SetGlowDirection(next);
  }
}

void JoyPad::SetGlowDirection(const Vec3& d) {
  SceneObject* g = Glow.get();
  if (!g || (d.x == 0 && d.y == 0)) return;
  // the up axis (0, 1) turned by a about z is (-sin a, cos a)
  g->setRotation(glm::angleAxis(std::atan2(-d.x, d.y), Vec3(0, 0, 1)));
}

void JoyPad::Reset() {
  // the authored offsets from the anchors (zero for a base stretched over its anchor rectangle)
  if (RectT) {
    RectT->anchoredPosition = restPosition_;
    RectT->sizeDelta = restSize_;
  }
  if (SceneObject* g = Glow.get()) g->setRotation(Quat(1, 0, 0, 0));
  if (Handle) Handle->anchoredPosition = Vec2(0);
}

Vec3 JoyPad::ConstSpeedInterpolation(const Vec3& p1, const Vec3& p2, float speed) {
  const Vec3 d = p2 - p1;
  const float len = glm::length(d);
  // Returning p2 here prevents both an overshoot and a division by a zero length.
  if (len <= speed || len == 0) return p2;
  return p1 + d / len * speed;
}

}  // namespace tp
