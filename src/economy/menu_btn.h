#pragma once
// MenuBtn: a HUD boost button — a bike, a customer rush, higher income, a fishing frenzy — that
// the player buys for a rewarded advert (or gems) through the full-screen offer popup. The button
// pops up only at a change of the player's ground state, once BoosterInterval seconds have passed
// since the last boost ended (the first may come BoosterStartTimer seconds early), once the
// tutorial allows offers, and only on ground where its boost makes sense (StateCondition). While
// the boost runs the button shows a draining bar and the seconds left, ground changes neither show
// nor hide it, and the UI manager's IsInBoost is set.
//
// A boost ends when its time runs out, and also when the button goes (a scene change, the game
// closing): ActivateEffect(false) then puts back speed, capacity and the money multiplier, so no
// boost outlives its button. Boosts are not saved: a restarted game has none running.
//
// The variants say only when they may show, what they are called and what they switch on and off
// (menu_btn_kinds.h; the customer rush lives with the customers).

#include <string>

#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/ground_state.h"

namespace tp {

class MenuBtn : public Component {
 public:
  // ---- authored ----
  float BoostDuration = 30;      ///< seconds a boost lasts, > 0
  float BoosterInterval = 120;   ///< seconds from a boost's end to the next offer
  float BoosterStartTimer = 90;  ///< head start of the first offer, seconds
  Ref<Button> AdwatchBtn;        ///< the offer button; default the Button on the object
  Ref<Image> FillBar;            ///< the draining bar while boosting
  Ref<SceneObject> TimerObject;  ///< holder of the bar; shown only while boosting
  Ref<Text> Timer_txt;           ///< the seconds left ("0:25"); may be absent
  std::string MenuIcon;          ///< atlas icon shown in the offer popup
  float GlowRate = 3;            ///< seconds between two attention glows, > 0
  int RequiredGem = 0;           ///< gems instead of the advert, >= 0

  static constexpr const char* OpenClip = "Frenzy_Open";
  static constexpr const char* CloseClip = "Frenzy_Close";
  static constexpr const char* GlowClip = "Frenzy_Glow";

  template <class T>
  static void describeButton(Schema<T>& s);

  // ---- the variant ----
  virtual std::string SaveKey() const = 0;
  virtual std::string Header() const = 0;
  virtual std::string Prompt() const = 0;
  virtual std::string EventName() const = 0;
  /// True when the button must hide on ground state `state`.
  virtual bool StateCondition(GroundState state) const = 0;
  virtual void ActivateEffect(bool Activate) = 0;

  // ---- reads ----
  bool IsBoosting() const { return isBoosting_; }
  bool IsActive() const { return isActive_; }
  /// Seconds of boost left; 0 when none runs (never negative).
  float TimeLeft() const { return timer_; }
  /// Boosts running now, over every button.
  static int Running() { return running_; }
  /// Game time (s) of the last boost end; -BoosterStartTimer before the first.
  double PreActivationTime() const { return preActivationTime_; }

  // ---- operations ----
  /// Every ground-state change of the player's character.
  void CheckState(GroundState State);
  /// The offer button: the full-screen popup with this boost.
  void Clicked();
  /// The popup's result: success starts the boost.
  void AdCallBack(bool Success);
  void Glow();
  void StopUpdateLayout() { shouldUpdateLayout_ = false; }

  void onCreate() override;
  void onStart() override;
  void tick() override;
  void onDestroy() override;

 private:
  void setShown(bool shown);
  void endBoost();
  void showTime();

  float timer_ = 0;
  bool isBoosting_ = false;
  bool isActive_ = false;
  bool shouldUpdateLayout_ = false;
  double preActivationTime_ = 0;
  int shownSeconds_ = -1;
  Ref<ClipPlayer> anim_;
  Subscription state_;
  static inline int running_ = 0;  // boosts running in the scene
};

template <class T>
void MenuBtn::describeButton(Schema<T>& s) {
  s.field("BoostDuration", static_cast<float T::*>(&MenuBtn::BoostDuration))
      .above(0)
      .field("BoosterInterval", static_cast<float T::*>(&MenuBtn::BoosterInterval))
      .min(0)
      .field("BoosterStartTimer", static_cast<float T::*>(&MenuBtn::BoosterStartTimer))
      .field("AdwatchBtn", static_cast<Ref<Button> T::*>(&MenuBtn::AdwatchBtn))
      .field("FillBar", static_cast<Ref<Image> T::*>(&MenuBtn::FillBar))
      .field("TimerObject", static_cast<Ref<SceneObject> T::*>(&MenuBtn::TimerObject))
      .field("Timer_txt", static_cast<Ref<Text> T::*>(&MenuBtn::Timer_txt))
      .field("MenuIcon", static_cast<std::string T::*>(&MenuBtn::MenuIcon))
      .field("GlowRate", static_cast<float T::*>(&MenuBtn::GlowRate))
      .above(0)
      .field("RequiredGem", static_cast<int T::*>(&MenuBtn::RequiredGem))
      .min(0);
  s.method("Clicked", static_cast<void (T::*)()>(&MenuBtn::Clicked))
      .method("Glow", static_cast<void (T::*)()>(&MenuBtn::Glow))
      .method("StopUpdateLayout", static_cast<void (T::*)()>(&MenuBtn::StopUpdateLayout));
}

}  // namespace tp
