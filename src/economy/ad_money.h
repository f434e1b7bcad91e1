#pragma once
// ADMoney: a cash offer in the world — a lump of Value cash for a rewarded advert (or GemAmount
// gems). The player's carrier walking into its zone opens the mini offer popup over TargetObject
// ("+" + Value in green); leaving closes it. Taken, the prop (TargetObject) hides and the cash flies
// from the player to the counter in 25 payments of Value / 25, 0.04 s apart, plus one of the rest
// when Value is not a multiple of 25 (below 25: payments of 1). Value = BaseValue + the player's
// fishing level x PerLvlValue. The variants (Chest; a briefcase later) say where and when the prop
// shows: ADName names the offer (its placement and the payments' source), OnEnter and AddCallBack
// are their hooks.
//
// Credited once: at the reward the whole Value is owed ("ADMoney_Owed", global int, absent when
// nothing is owed) and committed at the end of that frame with the gems it may have cost; every
// payment that lands takes its part off, written with the cash on every save. A game killed during
// the payout pays what did not land at its next start in a world with a cash offer, never twice.

#include <string>
#include <string_view>

#include "platform/physics/trigger_zone.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Collider;

class ADMoney : public Component {
 public:
  static constexpr std::string_view OwedKey = "ADMoney_Owed";
  static constexpr int kPayments = 25;         ///< a reward arrives in this many payments
  static constexpr float kPaymentGap = 0.04f;  ///< seconds between two payments

  // ---- authored ----
  TemplateRef Popup;               ///< the "$" pop-up shown over the player at the payout; may be unset
  int BaseValue = 100;             ///< cash at fishing level 0, >= 0
  int PerLvlValue = 50;            ///< cash more per fishing level, >= 0
  int GemAmount = 0;               ///< gems instead of the advert, >= 0
  Ref<SceneObject> TargetObject;   ///< the prop; default the first child
  std::string Icon = "cash";       ///< atlas icon in the popup
  Ref<TriggerZone> Zone;           ///< default the first TriggerZone on the object or its children

  template <class T>
  static void describeOffer(Schema<T>& s);

  /// BaseValue + the player's fishing level x PerLvlValue.
  int Value() const;
  /// Cash rewarded and not yet landed (all cash offers share it).
  static int Owed() { return owed_; }
  /// Forgets what this run knows of the owed cash (a new run: tests and tools).
  static void ResetForNewRun();

  // ---- the variant ----
  virtual std::string ADName() const = 0;
  /// The player walked in and the popup opened.
  virtual void OnEnter() {}
  /// The popup's answer: success starts the payout and hides the prop.
  virtual void AddCallBack(bool Succes);

  bool PayingOut() const { return routineRunning(payout_); }

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void onEnterZone(Collider& other);
  void onExitZone(Collider& other);
  void save();
  TimedRoutine payOut(int amount, bool showPopup);
  static void storeOwed();

  bool inside_ = false;
  RoutineHandle payout_;
  Subscription enter_, exit_, save_;
  static inline bool owedRead_ = false;        // owed_ holds the saved amount
  static inline bool sceneRecovered_ = false;  // this scene has paid what was owed when it began
  static inline int owed_ = 0;
};

template <class T>
void ADMoney::describeOffer(Schema<T>& s) {
  s.field("Popup", static_cast<TemplateRef T::*>(&ADMoney::Popup))
      .field("BaseValue", static_cast<int T::*>(&ADMoney::BaseValue))
      .min(0)
      .field("PerLvlValue", static_cast<int T::*>(&ADMoney::PerLvlValue))
      .min(0)
      .field("GemAmount", static_cast<int T::*>(&ADMoney::GemAmount))
      .min(0)
      .field("TargetObject", static_cast<Ref<SceneObject> T::*>(&ADMoney::TargetObject))
      .field("Icon", static_cast<std::string T::*>(&ADMoney::Icon))
      .field("Zone", static_cast<Ref<TriggerZone> T::*>(&ADMoney::Zone));
}

/// Chest: a cash offer that shows up SpawnDelayRange seconds after the scene starts (and again that
/// long after each answer to its offer), once the tutorial allows offers; before that it looks
/// again in half the time.
class Chest : public ADMoney {
 public:
  Vec2 SpawnDelayRange{60, 120};  ///< seconds, both ends included

  static void describe(Schema<Chest>& s) {
    describeOffer(s);
    s.field("SpawnDelayRange", &Chest::SpawnDelayRange);
    s.method("Activate", &Chest::Activate);
  }

  std::string ADName() const override { return "Chest"; }
  /// A random delay in SpawnDelayRange.
  float SpawnDelay() const;
  /// Shows the chest if offers are allowed, else looks again in half a delay.
  void Activate();
  void AddCallBack(bool Succes) override;
  bool Shown() const;

  void onStart() override;
};

}  // namespace tp
