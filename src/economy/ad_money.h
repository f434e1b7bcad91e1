#pragma once
// ADMoney: a prop in the world that pays a lump of cash for a rewarded advert (or its gems) — the
// base of the briefcase and the chest, which decide where and when the prop (TargetObject) shows.
// Walking into its zone while the prop shows opens the mini offer popup over it; leaving closes it.
//
// The reward is whole in the wallet in the frame the popup reports success, and a save follows at
// the end of that frame (Purchase::Committed): a kill at any moment after the reward loses none of
// it, and one before it grants nothing, so the reward is paid exactly once. The notes seen flying
// from the player to the cash tab afterwards are only the show of money already counted.
//
// Nothing of it is saved: a restarted game shows its props afresh.

#include <string>

#include "platform/physics/trigger_zone.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Collider;

class ADMoney : public Component {
 public:
  // ---- authored ----
  TemplateRef Popup;              ///< MoneyPopUp template shown over the player on payout; may be absent
  int BaseValue = 100;            ///< cash of the reward at fishing level 0, >= 0
  int PerLvlValue = 25;           ///< cash added per fishing level, >= 0
  int GemAmount = 10;             ///< gems instead of the advert, >= 0 (0: free)
  Ref<SceneObject> TargetObject;  ///< the visible prop; default the first child
  std::string Icon = "coin";      ///< atlas icon in the popup
  Ref<TriggerZone> Zone;          ///< default the first TriggerZone on the prop or below it

  static constexpr int kPaySteps = 25;     ///< the payout shows as this many notes
  static constexpr float kPayGap = 0.04f;  ///< seconds between two of them
  static constexpr float kPopupFadeDelay = 0.2f;

  template <class T>
  static void describeBase(Schema<T>& s) {
    s.field("Popup", static_cast<TemplateRef T::*>(&ADMoney::Popup));
    s.field("BaseValue", static_cast<int T::*>(&ADMoney::BaseValue)).min(0);
    s.field("PerLvlValue", static_cast<int T::*>(&ADMoney::PerLvlValue)).min(0);
    s.field("GemAmount", static_cast<int T::*>(&ADMoney::GemAmount)).min(0);
    s.field("TargetObject", static_cast<Ref<SceneObject> T::*>(&ADMoney::TargetObject));
    s.field("Icon", static_cast<std::string T::*>(&ADMoney::Icon));
    s.field("Zone", static_cast<Ref<TriggerZone> T::*>(&ADMoney::Zone));
  }

  /// BaseValue + the player's fishing level x PerLvlValue.
  int Value() const;
  /// The placement name: "Briefcase", "Chest".
  virtual std::string ADName() const = 0;
  /// The prop shows (its zone offers the reward).
  bool Shown() const;
  /// Rewards paid by props of this placement name in this run (the balance report's counts).
  static int Taken(const std::string& name);
  static void ResetTaken();

  void onCreate() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  /// The player walked in and the popup opened (the briefcase closes its label).
  virtual void OnEnter() {}
  /// The offer's answer. The base, on success: the whole Value into the wallet now, the payout's
  /// show, and the prop hidden. On failure nothing.
  virtual void AddCallBack(bool Succes);

 private:
  void onZoneEnter(Collider& other);
  void onZoneExit(Collider& other);
  TimedRoutine payout(int value);

  bool inside_ = false;
  Subscription enter_, exit_;
};

}  // namespace tp
