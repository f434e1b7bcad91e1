#pragma once
// ADWatchRequest: the rewarded-offer popup. It shows what an offer gives (icon, header, prompt)
// and a watch button that pays with gems when the player holds the price, else plays a rewarded
// advert (AdManager); the opener hears the result through its callback. Two live in a world's HUD:
// the small popup held over a world point (IsMini: advert areas, bonus fish, cash offers) and the
// full-screen one (boosts, the glass tank), reached through Instance(Full).
//
// The popup owns only its open state and the request it shows; the reward is the opener's. A
// success is reported at the end of the frame the gems were taken or the reward arrived, and a
// save follows at the end of that same frame (Purchase::Committed), so a kill right after the
// reward neither loses it nor grants it twice: the save holds the reward with its price, or holds
// neither. A request whose advert is on screen keeps its callback even if the popup is closed
// meanwhile, so an advert watched to the end always pays the one who asked.
//
// Open → closing (the close clip plays, still IsActive) → closed (Deactive); without an Anim the
// popup closes at once. While an advert cannot show and the gems do not cover the price, the watch
// button is greyed and Status_txt says why; the close button always works.

#include <functional>
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tp {

class CurrencyManager;
class RectTransform;

class ADWatchRequest : public Component {
 public:
  using Result = std::function<void(bool Succes)>;

  // ---- authored ----
  bool IsMini = false;               ///< the small popup held over a world point; false: full screen
  Ref<Image> Icon;                   ///< what the offer gives
  Ref<Text> Header_txt;              ///< the offer's name
  Ref<Text> Prompt_txt;              ///< one line about it; may be absent
  Ref<Text> RequiredGem_txt;         ///< "x" + gem price
  Ref<SceneObject> AdIcon;           ///< shown on the watch button when the gems do not cover the price
  Ref<SceneObject> GemIcon;          ///< shown when they do
  Ref<ClipPlayer> ButtonPop;         ///< the watch button's pop, played once the popup has opened
  std::string AnimPrefix = "Popup";  ///< clips AnimPrefix + "_Open" / "_Close" / "_ForceClose"
  Ref<ClipPlayer>
      Anim;  ///< the popup's clips; default the one on this object; none: opens and closes at once
  Ref<Button> WatchBtn;     ///< calls Watch
  Ref<Button> CloseButton;  ///< calls CloseBtn; may be absent (the mini popup closes by leaving)
  Ref<Text> Status_txt;     ///< why the watch button does nothing now; may be absent

  static void describe(Schema<ADWatchRequest>& s) {
    s.order(-90);  // the instances are published before the offers look for them
    s.field("IsMini", &ADWatchRequest::IsMini)
        .field("Icon", &ADWatchRequest::Icon)
        .field("Header_txt", &ADWatchRequest::Header_txt)
        .field("Prompt_txt", &ADWatchRequest::Prompt_txt)
        .field("RequiredGem_txt", &ADWatchRequest::RequiredGem_txt)
        .field("AdIcon", &ADWatchRequest::AdIcon)
        .field("GemIcon", &ADWatchRequest::GemIcon)
        .field("ButtonPop", &ADWatchRequest::ButtonPop)
        .field("AnimPrefix", &ADWatchRequest::AnimPrefix)
        .field("Anim", &ADWatchRequest::Anim)
        .field("WatchBtn", &ADWatchRequest::WatchBtn)
        .field("CloseButton", &ADWatchRequest::CloseButton)
        .field("Status_txt", &ADWatchRequest::Status_txt);
    s.method("Watch", &ADWatchRequest::Watch)
        .method("CloseBtn", &ADWatchRequest::CloseBtn)
        .method("AnimFinish", &ADWatchRequest::AnimFinish)
        .method("Deactive", &ADWatchRequest::Deactive);
  }

  static constexpr const char* NoAdvertText = "No advert available right now";
  static constexpr const char* AdvertOnText = "Advert playing...";

  /// The full-screen popup if `Full`, else the mini one; null when the scene has none.
  static ADWatchRequest* Instance(bool Full) { return Full ? fullMode_.get() : miniMode_.get(); }

  // ---- reads ----
  bool IsActive() const { return isActive_; }
  bool IsEventName(const std::string& value) const { return EventName == value; }
  const std::string& GetEventName() const { return EventName; }
  int GetRequiredGem() const { return RequiredGem; }
  /// A rewarded advert asked by this popup is on screen.
  bool IsWaitingForAdvert() const { return waiting_; }
  /// The watch button would do something now: the gems cover the price or an advert can show.
  bool CanWatch() const;
  /// The world point the mini popup is held over.
  Vec3 Position() const { return worldPos_; }

  // ---- operations ----
  void SetPosition(const Vec3& pos);
  /// An atlas icon name ("coin", "fish") with its tint.
  void SetIcon(const std::string& icon, const Color& tint = Color{});
  void SetText(const std::string& Header, const std::string& prompt);
  void SetColor(const Color& col);
  /// Opens or closes; opening an open popup or closing a closed (or closing) one does nothing.
  /// `PlugOut` announces the change on the UI manager's OnOpenPanel (the player holds still).
  void Activate(bool activate, const std::string& EventName_, int RequiredGem_, Result CallBack_,
                bool PlugOut);
  /// Closes with the force-close clip if this popup shows `EventName_`.
  void ForceDeactive(const std::string& EventName_);
  /// The watch button: gems if they cover the price, else a rewarded advert, else nothing.
  void Watch();
  /// The close button: Activate(false, "", 0, none, true).
  void CloseBtn();
  void AnimFinish();
  /// The end of a close clip: the popup is closed.
  void Deactive();

  void onCreate() override;
  void onStart() override;
  void lateTick() override;
  void onDestroy() override;

 private:
  void refreshButtons();
  void report(bool Succes);
  TimedRoutine reportAtEndOfFrame(bool Succes);
  void playClip(const char* suffix);
  bool hasClip(const char* suffix) const;
  void placeOverWorld();

  std::string EventName;
  int RequiredGem = 0;
  Result CallBack;
  Result pending_;  // the callback of the request whose advert is on screen
  bool isActive_ = false;
  bool ForceClose = false;
  bool waiting_ = false;
  bool gemsSubscribed_ = false;
  Vec3 worldPos_{0};
  Ref<RectTransform> rect_;
  Ref<CurrencyManager> gemSource_;
  std::string clipName_;  // reused: naming a clip allocates nothing steady

  static inline Ref<ADWatchRequest> miniMode_, fullMode_;
};

}  // namespace tp
