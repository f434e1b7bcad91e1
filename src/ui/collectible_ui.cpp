/*
 * Flies a pooled icon along a quadratic curve and reports its type and amount on landing. Both
 * Create overloads and Fly load the flight through begin, then settle MidPos, and only then call
 * StartMove, which sets Move at once or leaves that to a delayed EnableIcon. From there tick does
 * the work until the landing clears Move.
 */
#include "ui/collectible_ui.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tp {

Collectible_UI::Collectible_UI() {
  MoveCurve = Curve::linear(0, 0, 1, 1);
}

void Collectible_UI::begin(const Vec3& start, const Vec3& end, int amount, Callback cb, ItemType t,
                           float delay) {
  // A reused icon can carry values from its last flight, so scale, place, clock and cargo are all
  // overwritten. MidPos and Move are not: the caller must set the first and then call StartMove.
  object().setLocalScale(Vec3(1));
  setPoint(start);
  StartPos = start;
  EndPos = end;
  CallBack = std::move(cb);
  Amount = amount;
  type = t;
  time = 0;
  // The delay stretches the flight instead of postponing it: 0.6 s with a delay of 0.2 s is one
  // flight of 0.8 s. Waiting before take-off is StartDelay's part.
  MoveTime_ = MoveTime + delay;  // 0 or less lands on the first frame
}

// Bend sideways: the path's direction turned a quarter about the axis pointing into the screen.
void Collectible_UI::bend() {
  const Vec3 d = EndPos - StartPos;
  // Normalizing a zero vector would give NaN, so when start and end coincide there is no direction
  // and no bend, and MidPos falls on the same point.
  const Vec3 dir = glm::dot(d, d) > 1e-12f ? glm::normalize(d) : Vec3(0);
  const Vec3 side = glm::cross(dir, Vec3(0, 0, -1));
  const float r = Random::range(CurveRange.x, CurveRange.y);
  // From (0,0) to (200,0) the side vector is (0,1), so r = 100 puts MidPos at (100,100). The icon
  // passes only halfway to it, through (100,50) at u = 0.5.
  MidPos = (StartPos + EndPos) * 0.5f + side * r;
}

Collectible_UI* Collectible_UI::take(const TemplateRef& tpl, SceneObject* parent, const Vec3& StartPos,
                                     const Vec3& EndPos, int Amount, Callback CallBack, ItemType Type,
                                     float Delay) {
  auto* icon = PooledObject::Get<Collectible_UI>(tpl, parent, false);
  if (icon) icon->begin(StartPos, EndPos, Amount, std::move(CallBack), Type, Delay);
  return icon;
}

Collectible_UI* Collectible_UI::Create(const TemplateRef& tpl, SceneObject* parent, const Vec3& StartPos,
                                       const Vec3& EndPos, int Amount, Callback CallBack, ItemType Type,
                                       float Delay) {
  Collectible_UI* icon = take(tpl, parent, StartPos, EndPos, Amount, std::move(CallBack), Type, Delay);
  if (!icon) return nullptr;
  icon->bend();
  icon->StartMove();
  return icon;
}

Collectible_UI* Collectible_UI::Create(const TemplateRef& tpl, SceneObject* parent, const Vec3& StartPos,
                                       const Vec3& MidPos, const Vec3& EndPos, int Amount, Callback CallBack,
                                       ItemType Type, float Delay) {
  Collectible_UI* icon = take(tpl, parent, StartPos, EndPos, Amount, std::move(CallBack), Type, Delay);
  if (!icon) return nullptr;
  icon->MidPos = MidPos;
  icon->StartMove();
  return icon;
}

void Collectible_UI::Fly(Vec3 from, Vec3 to, int value, Arrived callBack, ItemType Type, float delay) {
  begin(from, to, value, std::move(callBack), Type, delay);
  bend();
  StartMove();
}

void Collectible_UI::StartMove() {
  // An EnableIcon still pending from an earlier start would otherwise show the icon and begin the
  // flight partway through the new delay.
  cancelInvoke(&Collectible_UI::EnableIcon);
  Move = StartDelay <= 0;
  if (Image* img = Icon.get()) img->setEnabled(Move);
  if (!Move) invoke(&Collectible_UI::EnableIcon, StartDelay);
}

void Collectible_UI::EnableIcon() {
  Move = true;
  if (Image* img = Icon.get()) img->setEnabled(true);
}

void Collectible_UI::SetIcon(const std::string& picture) {
  if (Image* img = Icon.get()) img->setIcon(picture);
}

void Collectible_UI::tick() {
  if (!Move) return;
  time += Time::delta;
  // A total time of zero or less gives 1 directly, which also avoids the division.
  const float t = MoveTime_ > 0 ? std::clamp(time / MoveTime_, 0.0f, 1.0f) : 1.0f;
  const float u = MoveCurve.evaluate(t);  // not clamped: an overshooting curve swings past the tab
  const Vec3 a = StartPos + (MidPos - StartPos) * u;
  const Vec3 b = MidPos + (EndPos - MidPos) * u;
  setPoint(a + (b - a) * u);
  // Landing is judged by t, not u, so a curve that passes 1 early does not end the flight.
  if (t >= 1.0f) {
    Move = false;
    // The callback leaves the member first: once inactive, this same icon may be taken again by
    // the receiver, and begin would replace CallBack while it is running.
    Callback done = std::move(CallBack);
    CallBack = nullptr;
    object().setActive(false);  // back to the pool before the receiver reacts (it may spawn another)
    if (done) done(type, Amount);
  }
}

void Collectible_UI::setPoint(const Vec3& p) {
  if (auto* rt = object().getComponent<RectTransform>())
    rt->anchoredPosition = Vec2(p);
  else
    object().setLocalPosition(p);
}

Vec3 HudPoint(const SceneObject& widget) {
  const UiFrame f = computeFrame(widget);
  if (!f.canvas) return Vec3(0);
  const Vec2 centre = apply(f.toCanvas, f.rect.center());
  // Subtracting half the canvas size moves the origin to the centre: on a 1920 by 1080 canvas,
  // (1820,1000) becomes (860,460).
  return Vec3(centre - f.canvas->size() * 0.5f, 0);
}

}  // namespace tp
