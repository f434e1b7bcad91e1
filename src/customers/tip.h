#pragma once
// Tip: a pooled money pick-up a customer throws — watchers when they leave, VIP buyers after they
// pay, special customers as their reward. It flies a short arc for 0.5 s (not collectable), lands,
// and a carrier touching it collects its Value times the money multiplier as cash; then it goes
// back to its pool. CurrencyManager owns the money; a tip only holds the amount until collected.
//
// Saved: "TipEvent" (global bool as int 1/0, default 1): the first-tip analytics event
// ("Tip_Collect") has not been sent yet in this installation.
//
// The pick-up collider must sit on the tip's own object, so that its trigger reports reach this
// component; it is switched off while the tip flies.

#include <string>
#include <string_view>

#include "core/pooled_object.h"
#include "platform/physics/collider.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/curve.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Tip : public PooledObject {
 public:
  // ---- authored ----
  TemplateRef Popup_pref;  ///< MoneyPopUp template shown on collection; none shows nothing
  tp::Curve Curve;         ///< easing of the throw: time fraction -> path fraction (output clamped to 0..1)
  Ref<Collider> col;       ///< the pick-up trigger; default the first collider on the tip's object

  // ---- run-time ----
  int Value = 0;           ///< money in the tip, before the money multiplier
  std::string EventName;   ///< source name of the currency collection ("Tip", "Tunnel", ...)
  RoutineHandle Throwing;  ///< the running throw; invalid once landed

  /// Whether "TipEvent" was read in this run, and its value (true: "Tip_Collect" still to send).
  static inline bool Checked = false;
  static inline bool SendEvent = true;

  static constexpr const char* kEventKey = "TipEvent";
  static constexpr const char* kCollectEvent = "Tip_Collect";
  static constexpr float kFlightSeconds = 0.5f;
  static constexpr float kArcHeight = 3.0f;        ///< absolute height of the arc's middle, thrown in place
  static constexpr float kTargetArcHeight = 5.0f;  ///< the same, thrown towards a target
  static constexpr float kPopupHeight = 1.5f;      ///< metres above the tip
  static constexpr float kPopupFadeDelay = 0.2f;   ///< seconds

  /// A tip of `tpl` at `Position` (identity rotation) worth `Value`, thrown up and down onto the
  /// ground (y 0) below where it is. Null when the template cannot be pooled (logged by the pool).
  static Tip* Create(const TemplateRef& tpl, const Vec3& Position, int Value, std::string_view EventName);
  /// The same, thrown from `Position` to `targetPos` over a higher arc.
  static Tip* Create(const TemplateRef& tpl, const Vec3& Position, const Vec3& targetPos, int value,
                     std::string_view EventName);

  /// Money a carrier collects from a tip worth `value`: the integer part of multiplier x value.
  static int Payout(int value, float multiplier);
  /// Lying on the ground and ready to be collected.
  bool Collectable() const;

  static void describe(Schema<Tip>& s) {
    s.base<PooledObject>();
    s.field("Popup_pref", &Tip::Popup_pref);
    s.field("Curve", &Tip::Curve);
    s.field("col", &Tip::col);
  }
  void ObjectInitiated() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void launch(const Vec3& target, float arcHeight);
  TimedRoutine throwTo(Vec3 target, float arcHeight);
};

}  // namespace tp
