#pragma once
// Cash: one banknote in the world. Buyers' payments fly as notes onto a cash stack, the player's
// spending flies as notes into pay-to-unlock areas, and the stack credits each note it collects
// through the currency manager. A note is pooled: it lives from Create until Collect (stack notes)
// or until whoever received it switches it off on arrival; the pool owns the instance.
//
// The note owns only its flight: an arc from where it was made to its target, in world space (notes
// have no parent). When the flight ends the note fires its callback one frame after it has landed;
// the receiver then keeps the note lying there or switches it off.

#include <functional>

#include "core/pooled_object.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/curve.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Cash : public PooledObject {
 public:
  Cash();

  // ---- authored ----
  int Value = 10;         ///< money this note carries; on the template: the standard note value (>= 1)
  float CurveAmount = 1;  ///< metres: height of the arc's middle above the straight line
  float TrasnferDuration = 0.4f;  ///< seconds of flight; 0 or less lands on the first flight step
  TemplateRef Collect_ps;         ///< ParticlePool effect played where the note is collected; may be unset
  Curve DropCurve;                ///< flight progress 0..1 -> path parameter; default linear; empty = linear

  static void describe(Schema<Cash>& s) {
    s.base<PooledObject>();
    s.field("Value", &Cash::Value)
        .field("CurveAmount", &Cash::CurveAmount)
        .field("TrasnferDuration", &Cash::TrasnferDuration)
        .field("Collect_ps", &Cash::Collect_ps)
        .field("DropCurve", &Cash::DropCurve);
    s.method("Collect", &Cash::Collect);
  }

  /// Called for the template: a note from its pool, in world space at `Pos` with the template's
  /// rotation, carrying `Value`. When `TargetPoint` differs from `Pos` it flies there (Goto) and fires
  /// `CallBack` one frame after landing; when the two are equal it just lies at `Pos` and `CallBack`
  /// is never fired. Null (and a log line from the pool) when the template cannot be pooled.
  static Cash* Create(const TemplateRef& tpl, const Vec3& Pos, const Vec3& TargetPoint, int Value,
                      std::function<void(Cash&)> CallBack);
  /// The standard note value of a cash template: the Value its Cash component is authored with
  /// (following "template" bases), else Cash's default 10. 0 for a null template.
  static int TemplateValue(const TemplateRef& tpl);

  /// Turns the note to a random whole-degree yaw and flies it to world point `Target`, replacing a
  /// flight already under way (whose callback is then dropped).
  void Goto(const Vec3& Target, std::function<void(Cash&)> Callback);
  /// Picked up by a stack's collector: stops the flight, plays Collect_ps here, switches the note
  /// off (back to its pool) and credits truncate(MoneyMultiplier x Value) as cash through the
  /// currency manager under "Cashier" (nothing is credited without a manager in the scene).
  void Collect();

  /// A flight is under way.
  bool IsFlying() const { return routineRunning(CurrentMove); }

  void onDisable() override;

 private:
  TimedRoutine Flight(Vec3 TargetPoint);

  RoutineHandle CurrentMove;
  std::function<void(Cash&)> callback_;  // of the flight under way
};

}  // namespace tp
