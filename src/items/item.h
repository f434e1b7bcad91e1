#pragma once
// Item: a pooled world object of one ItemType that can lie in the world, be picked up and fly in an
// arc to a point that moves with a parent (a backpack, a tank, a customer's hands). Every transfer
// of a fish or a pick-up is such a flight; the receiver books the item in the arrival callback.
// The item owns its flight (a routine on its own object, so switching it off ends the flight with
// no callback); the receiver owns what happens after arrival. Fish and the golden fish derive from it.
//
// Life of an instance: in the pool -> spawned (lying, collider on) -> picked (collider off,
// kinematic) -> flying (CurrentGo set) -> arrived (parented to its receiver).

#include <functional>

#include "core/item_type.h"
#include "core/pooled_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/curve.h"
#include "platform/scene/handle.h"
#include "platform/scene/inline_function.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class IItemContainer;

class Item : public PooledObject {
 public:
  /// Flight and pick callbacks keep what they capture (a Ref to their owner) inside: handing one
  /// over in a frame allocates nothing.
  using Callback = InlineFunction<void(Item&)>;

  Item();

  // ---- authored on the template ----
  ItemType Type = ItemType::Cash;  ///< kind of the item
  float PickDuration = 0.4f;       ///< seconds every flight takes; 0 or less arrives at the first step
  float ArcAmount = 1.5f;          ///< metres: height of flights without an apex height (times HeightCurve)
  bool IsConsumable = false;       ///< picked even by a full carrier and consumed on arrival, never carried
  Ref<SceneObject> Graphics;       ///< the visible model, turned along the flight when the water test is on
  Curve SizeCurve;    ///< uniform scale growth over normalised flight time (times the size increase)
  Curve HeightCurve;  ///< arc profile over normalised flight time; default 0 -> 1 -> 0

  // ---- found when the instance is first made ----
  Ref<Rigidbody> rb;
  Ref<Collider> Col;

  // ---- run-time ----
  Callback OnArrive;        ///< called once when the current flight ends, then cleared
  Callback OnPick;          ///< called once when the item is picked, then cleared
  RoutineHandle CurrentGo;  ///< the running flight; invalid when none
  int OrderIndex = 0;       ///< slot number given by a grid spawner

  static void describe(Schema<Item>& s) {
    s.base<PooledObject>();
    s.field("Type", &Item::Type);
    s.field("PickDuration", &Item::PickDuration);
    s.field("ArcAmount", &Item::ArcAmount);
    s.field("IsConsumable", &Item::IsConsumable);
    s.field("Graphics", &Item::Graphics);
    s.field("SizeCurve", &Item::SizeCurve);
    s.field("HeightCurve", &Item::HeightCurve);
    s.field("OrderIndex", &Item::OrderIndex);
    s.method("Deactive", &Item::Deactive);
    s.method("Picked", &Item::Picked);
  }

  /// Takes an instance of `tpl` from its pool under `Parent` (null: the world) at local position
  /// `Pos` with identity rotation, switched on, with no arrival callback and its collider on, then
  /// OnSpawn(). Null when the template cannot be pooled (the pool says why).
  static Item* Create(const TemplateRef& tpl, SceneObject* Parent, const Vec3& Pos);

  /// Starts a flight to `Pos` relative to `Parent` (the parent's world position plus Pos, without its
  /// rotation or scale, followed as it moves) that ends with the item parented there. Replaces a
  /// running flight and its callback (the old callback is never called).
  ///   SizeIncreaseAmount  scale added along SizeCurve
  ///   TargetHeight        0: a straight flight lifted by HeightCurve x ArcAmount; otherwise a curve
  ///                       whose control point sits at this absolute height (metres)
  ///   CheckWater          curved flights only: turn Graphics along the path and call
  ///                       HitWaterSurface once when coming down to TargetHeight - 4.8
  void GoTo(SceneObject* Parent, const Vec3& Pos, Callback callback, float SizeIncreaseAmount,
            float TargetHeight, bool CheckWater);
  /// Collider on or off; off also makes the body kinematic.
  void ActivateCol(bool Active);
  bool Flying() const { return CurrentGo.valid() && routineRunning(CurrentGo); }

  // ---- overridable, in slot order ----
  virtual void OnSpawn() {}
  /// Switches the item off (back to its pool) and forgets the flight.
  virtual void Deactive();
  /// The item arrived at a carrier that uses it up: switched off (back to its pool).
  virtual void Consume(IItemContainer* Consumer);
  /// Cancels every pending delayed call of the item, then fires OnPick once and clears it.
  virtual void Picked();
  /// The end of a curved flight, just before the item is placed at its receiver.
  virtual void OnReach() {}
  /// A flight with the water test came down to the estimated surface height `y` (metres).
  virtual void HitWaterSurface(float /*y*/) {}

  void ObjectInitiated() override;

  /// Estimated water surface of a curved flight below its apex height, metres.
  static constexpr float kWaterDepthBelowApex = 4.8f;
  /// How close above the surface (metres) a falling item counts as touching it.
  static constexpr float kSurfaceMargin = 0.1f;

 private:
  struct Flight {
    Ref<SceneObject> parent;
    bool hadParent = false;  // a parent that goes away mid-flight leaves its last point as the target
    Vec3 offset{0};
    Vec3 lastTarget{0};
    float size = 0;
    float apex = 0;
    bool checkWater = false;
    unsigned serial = 0;
  };
  TimedRoutine fly(Flight f);
  Vec3 targetOf(Flight& f) const;
  // Ends a flight: places the item at its receiver and fires the callback, in the order of its kind.
  void arrive(Flight& f);
  void place(const Flight& f);

  unsigned flightSerial_ = 0;  // bumped by every GoTo, so an arrival callback that re-flies is noticed
};

}  // namespace tp
