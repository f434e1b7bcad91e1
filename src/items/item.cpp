#include "items/item.h"

#include <algorithm>

#include "core/i_item_container.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace tp {

Item::Item() {
  // A plain hop: up to ArcAmount at half time and down onto the target.
  HeightCurve = Curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  SizeCurve = Curve::constant(0);
}

void Item::ObjectInitiated() {
  Col = object().getComponentInChildren<Collider>(true);
  rb = object().getComponentInChildren<Rigidbody>(true);
}

Item* Item::Create(const TemplateRef& tpl, SceneObject* Parent, const Vec3& Pos) {
  Item* item = PooledObject::Get<Item>(tpl, Parent, Pos, Quat(1, 0, 0, 0), true);
  if (!item) return nullptr;
  item->OnArrive = nullptr;
  item->ActivateCol(true);
  item->OnSpawn();
  return item;
}

void Item::ActivateCol(bool Active) {
  if (Collider* c = Col.get()) c->setEnabled(Active);
  if (!Active)
    if (Rigidbody* b = rb.get()) b->setKinematic(true);
}

void Item::GoTo(SceneObject* Parent, const Vec3& Pos, Callback callback, float SizeIncreaseAmount,
                float TargetHeight, bool CheckWater) {
  if (CurrentGo.valid()) stopRoutine(CurrentGo);
  OnArrive = std::move(callback);
  Flight f;
  f.parent = Parent;
  f.hadParent = Parent != nullptr;
  f.offset = Pos;
  f.size = SizeIncreaseAmount;
  f.apex = TargetHeight;
  f.checkWater = CheckWater && TargetHeight != 0;
  f.serial = ++flightSerial_;
  f.lastTarget = targetOf(f);
  // Refused (invalid handle) on a switched-off item: there is nothing to fly, and no callback.
  CurrentGo = startRoutine(fly(f));
}

Vec3 Item::targetOf(Flight& f) const {
  if (SceneObject* p = f.parent.get())
    f.lastTarget = p->position() + f.offset;
  else if (!f.hadParent)
    f.lastTarget = f.offset;
  return f.lastTarget;
}

TimedRoutine Item::fly(Flight f) {
  SceneObject& o = object();
  const Vec3 start = o.position();
  const float startScale = o.localScale().x;
  Vec3 previous = start;
  bool splashed = false;
  float t = 0;
  for (;;) {
    co_await endOfFrame();
    // A step that begins with the time used up ends the flight: a flight used up in one long frame
    // is drawn at its end in that frame and lands at the next step.
    if (t >= PickDuration) {
      arrive(f);
      co_return;
    }
    t = std::min(t + Time::delta, PickDuration);
    const float u = PickDuration > 0 ? t / PickDuration : 1.0f;
    const float uc = std::clamp(u, 0.0f, 1.0f);
    const Vec3 target = targetOf(f);
    o.setLocalScale(Vec3(startScale + SizeCurve.evaluate(u) * f.size));

    Vec3 p;
    if (f.apex == 0) {
      p = start + (target - start) * uc + Vec3(0, HeightCurve.evaluate(u) * ArcAmount, 0);
    } else {
      const Vec3 control((start.x + target.x) * 0.5f, f.apex, (start.z + target.z) * 0.5f);
      p = glm::mix(glm::mix(start, control, uc), glm::mix(control, target, uc), uc);
    }
    o.setPosition(p);

    if (f.checkWater) {
      const Vec3 motion = p - previous;
      if (SceneObject* g = Graphics.get(); g && glm::dot(motion, motion) > 1e-12f)
        g->setRotation(lookRotation(motion));
      const float surface = f.apex - kWaterDepthBelowApex;
      if (!splashed && motion.y < 0 && p.y - surface < kSurfaceMargin) {
        splashed = true;
        HitWaterSurface(surface);
      }
    }
    previous = p;
  }
}

void Item::place(const Flight& f) {
  SceneObject& o = object();
  o.setParent(f.parent.get(), false);
  o.setLocalPosition(f.offset);
  o.setLocalRotation(Quat(1, 0, 0, 0));
}

void Item::arrive(Flight& f) {
  Callback done = std::move(OnArrive);
  OnArrive = nullptr;
  if (f.apex != 0) {
    OnReach();
    CurrentGo = {};
    place(f);
    if (done) done(*this);
    return;
  }
  // A straight flight books the item before placing it. When the callback sends the item on
  // another flight, that flight owns it now: it is neither forgotten nor moved back here.
  if (done) done(*this);
  if (flightSerial_ != f.serial) return;
  CurrentGo = {};
  place(f);
}

void Item::Deactive() {
  if (CurrentGo.valid()) stopRoutine(CurrentGo);
  CurrentGo = {};
  object().setActive(false);
}

void Item::Consume(IItemContainer* /*Consumer*/) {
  object().setActive(false);
}

void Item::Picked() {
  cancelInvoke();
  Callback pick = std::move(OnPick);
  OnPick = nullptr;
  if (pick) pick(*this);
}

}  // namespace tp
