#pragma once
// ShowCasePanel: celebrates a newly bought aquarium. 0.6 s after the purchase it shows the level
// the tank is about to grant, the fish kind's name and its turning model (RenderPack), and offers
// five bonus fish for that tank: free the first time on this installation ("ShowCaseAD", bool as
// int, default true), afterwards for GemCount gems or a rewarded advert ("LvlUp_AD", through
// AdManager): watched, the bonus is granted; closed early, the panel closes without it; no advert
// at all, the panel closes at once. The bonus
// fish swim in once the panel has closed. While the free bonus waits and adverts are allowed, the
// only way out is to take it. The UI manager opens it (OpenShowCasePanel, as SCPanel) and hears
// when it closes (CloseShowCasePanel).
//
// The panel's clips: the default clip pops it in and calls AnimateButtons, which plays
// "LevelUp_BothOpen" (with the bonus button) or "LevelUp_OKOpen"; the close clip "LevelUP_Close"
// calls ClosePanel at its end. Without a clip player every step runs at once.

#include <functional>
#include <string>
#include <string_view>

#include "core/item_type.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/text.h"
#include "ui/hyper_audio_event.h"
#include "ui/ui_panels.h"

namespace tp {

class Aquarium;

class ShowCasePanel : public Component, public IShowCasePanel {
 public:
  static constexpr std::string_view Key = "ShowCaseAD";
  static constexpr std::string_view Placement = "LvlUp_AD";
  static constexpr int BonusFish = 5;

  // ---- authored ----
  HyperAudioEvent LevelUp_sfx, Close_sfx;
  Ref<Text> PlayerLevel;                           ///< the level the purchase grants
  Ref<Text> ShowCasePanel_txt;                     ///< the fish kind's name
  Ref<Text> GemCount_txt;                          ///< "x " + GemCount
  int GemCount = 10;                               ///< gem price of the bonus after the free one, >= 0
  Ref<SceneObject> Panel;                          ///< what shows and hides; default: this object
  Ref<SceneObject> ADBtn, ADBtn_Ad, ADBtn_Free;    ///< the bonus button and its paid and free looks
  Ref<SceneObject> OkBtn, OKBtn_Tut, OKBtn_Notnx;  ///< the close button and its two looks
  Ref<SceneObject> AD_Watch, AD_Gem;               ///< the paid bonus: by advert or by gems

  static void describe(Schema<ShowCasePanel>& s) {
    s.field("LevelUp_sfx", &ShowCasePanel::LevelUp_sfx)
        .field("Close_sfx", &ShowCasePanel::Close_sfx)
        .field("PlayerLevel", &ShowCasePanel::PlayerLevel)
        .field("ShowCasePanel_txt", &ShowCasePanel::ShowCasePanel_txt)
        .field("GemCount_txt", &ShowCasePanel::GemCount_txt)
        .field("GemCount", &ShowCasePanel::GemCount)
        .min(0)
        .field("Panel", &ShowCasePanel::Panel)
        .field("ADBtn", &ShowCasePanel::ADBtn)
        .field("ADBtn_Ad", &ShowCasePanel::ADBtn_Ad)
        .field("ADBtn_Free", &ShowCasePanel::ADBtn_Free)
        .field("OkBtn", &ShowCasePanel::OkBtn)
        .field("OKBtn_Tut", &ShowCasePanel::OKBtn_Tut)
        .field("OKBtn_Notnx", &ShowCasePanel::OKBtn_Notnx)
        .field("AD_Watch", &ShowCasePanel::AD_Watch)
        .field("AD_Gem", &ShowCasePanel::AD_Gem);
    s.method("WatchAD", &ShowCasePanel::WatchAD)
        .method("CloseAnim", &ShowCasePanel::CloseAnim)
        .method("AnimateButtons", &ShowCasePanel::AnimateButtons)
        .method("ShowUp", &ShowCasePanel::ShowUp)
        .method("ClosePanel", &ShowCasePanel::ClosePanel);
  }

  /// "Clown Fish" for ClownFish: the kind's name as the panel writes it.
  static std::string DisplayName(ItemType type);
  /// The free bonus is still there ("ShowCaseAD").
  static bool FreeBonus();

  // ---- IShowCasePanel ----
  void Activate(ItemType Type, float Delay, SceneObject* TargetAquarium) override;
  /// While the panel shows its OK button: CloseAnim, as that button does. The free bonus, while it
  /// must be taken, has no way out.
  bool Dismiss() override;

  void WatchAD();
  void CloseAnim();
  void AnimateButtons();
  void ShowUp();
  void ClosePanel();

  bool Shown() const;
  Aquarium* Target() const;

  void onCreate() override;

 private:
  void SetButtons();
  void Grant();
  SceneObject& panel() const { return Panel ? *Panel.get() : object(); }

  Ref<ClipPlayer> Anim;
  Ref<Component> target_;
  std::function<void()> EndAction;
  bool shown_ = false;
  bool closing_ = false;     // CloseAnim has run: the panel is on its way out
  bool adOnScreen_ = false;  // the bonus advert asked for has not answered yet
};

}  // namespace tp
