#pragma once
// UIManager: the one owner of a world scene's screen-space interface — the start menu shown until
// the first touch, the in-game menu, the player-level badge and the panels over play. Every panel
// opening and closing goes through it and is announced on OnOpenPanel (true opening, false
// closing), which the player, the camera and the advert popup use to hold still while a panel is
// up. It also keeps the class-wide boost flag (IsInBoost, announced on OnBoostChange) and turns
// world points into canvas points for flying reward icons.
//
// Start-up: onCreate publishes Instance, takes the main camera and the canvas, shows the badge;
// onStart subscribes the scene-change reset, waits for the first touch on the start menu and hides
// the game menu; 0.05 s later the late start initialises the shop panels, the collection and
// rate-us. The first touch hides the start menu, shows the game menu and starts the idle reward.
//
// IsInBoost outlives scene objects but not scene changes: the reset sets it false and drops every
// OnBoostChange subscriber. OnOpenPanel belongs to the scene's manager.

#include <functional>
#include <vector>

#include "core/item_type.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/button_focus.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_area.h"
#include "ui/ui_panels.h"

namespace tp {

class Button;
class Camera;
class Canvas;

class UIManager : public Component {
 public:
  // ---- authored ----
  Ref<Component> CollectionPanel;          ///< an ICollectionPanel; may be absent
  std::vector<Ref<Component>> ShopPanels;  ///< IShopPanels, indexed by the shop's type number
  Ref<SceneObject> StartMenu;              ///< shown until the first touch; may be absent
  Ref<CanvasGroup> GameMenu;               ///< the in-game menu; may be absent
  Ref<ClipPlayer> MenuPlayerLevel;         ///< the player-level badge and its pop clip
  Ref<Text> MenuPlayerLevel_txt;           ///< the number on the badge
  Ref<Component> IdleRewardPanel;          ///< an IIdleRewardPanel; may be absent
  Ref<Component> RateUs;                   ///< an IRateUsPanel; may be absent
  Ref<Component> SCPanel;                  ///< an IShowCasePanel
  /// Where the first touch comes from; default: the first TouchArea of the scene.
  Ref<TouchArea> TouchInput;

  // ---- run-time ----
  Ref<Camera> Cam;          ///< the main camera, taken in onCreate
  Ref<Canvas> Canvasrect;   ///< the canvas this manager sits on, taken in onCreate
  Event<bool> OnOpenPanel;  ///< true when a panel opens, false when it closes

  static constexpr float LateStartDelay = 0.05f;  ///< seconds after onStart

  static void describe(Schema<UIManager>& s) {
    s.order(-500);  // publishes Instance before the scene's other components are created
    s.field("CollectionPanel", &UIManager::CollectionPanel)
        .field("ShopPanels", &UIManager::ShopPanels)
        .field("StartMenu", &UIManager::StartMenu)
        .field("GameMenu", &UIManager::GameMenu)
        .field("MenuPlayerLevel", &UIManager::MenuPlayerLevel)
        .field("MenuPlayerLevel_txt", &UIManager::MenuPlayerLevel_txt)
        .field("IdleRewardPanel", &UIManager::IdleRewardPanel)
        .field("RateUs", &UIManager::RateUs)
        .field("SCPanel", &UIManager::SCPanel)
        .field("TouchInput", &UIManager::TouchInput);
    s.method("UpdatePlayerLevel", &UIManager::UpdatePlayerLevel)
        .method("CloseShowCasePanel", &UIManager::CloseShowCasePanel)
        .method("OpenCollectionPanel", &UIManager::OpenCollectionPanel)
        .method("CloseCollectionPanel", &UIManager::CloseCollectionPanel)
        .method("OpenIdleRewardPanel", &UIManager::OpenIdleRewardPanel)
        .method("OpenUpgradeMenu", &UIManager::OpenUpgradeMenu)
        .method("CloseUpgradeMenu", &UIManager::CloseUpgradeMenu)
        .method("OpenRateUs", &UIManager::OpenRateUs)
        .method("OnPanelClose", &UIManager::OnPanelClose)
        .method("RefreshShopPanel", &UIManager::RefreshShopPanel)
        .method("DeactiveStartMenu", &UIManager::DeactiveStartMenu);
  }

  /// The scene's manager, or null.
  static UIManager* Instance() { return instance_.get(); }

  // ---- class-wide boost flag ----
  static bool IsInBoost() { return isInBoost_; }
  /// Stores the flag and announces it on OnBoostChange.
  static void SetIsInBoost(bool on);
  static inline Event<bool> OnBoostChange;

  /// The player's fishing level, as the player controller reports it; 0 until one does.
  static inline std::function<int()> PlayerFishingLevel;

  // ---- operations ----
  /// Level > 0 shows the badge; the badge clip plays either way; the badge reads the level.
  void UpdatePlayerLevel();
  /// A world point as a canvas point, origin at the canvas centre: the camera's viewport point v
  /// gives (v.x·w − w/2, v.y·h − h/2, v.z) for a canvas w × h. Zero without a camera or canvas.
  Vec3 WorldToCanvas(const Vec3& Pos) const;
  /// A flying icon from the pooled template `Source`, under the canvas, from world point `Pos` to
  /// the canvas point `CollectPos`; `CallBack(Type, value)` when it arrives. Null when the
  /// template is missing.
  SceneObject* SpawnUIItem(const TemplateRef& Source, const Vec3& Pos, const Vec3& CollectPos,
                           IFlyingIcon::Arrived CallBack, ItemType Type, int value);
  void OpenShowCasePanel(ItemType Type, float Delay, SceneObject* target);
  void CloseShowCasePanel();
  void OpenCollectionPanel();
  void CloseCollectionPanel();
  void OpenIdleRewardPanel(bool Active);
  void OpenUpgradeMenu(int Type);
  void CloseUpgradeMenu(int Type);
  void OpenRateUs();
  void OnPanelClose();
  /// Reapplies the button info of shop panel `Type`; an out-of-range type does nothing.
  void RefreshShopPanel(int Type);
  /// The first touch: hides the start menu, shows the game menu, starts the idle reward screen.
  /// `start` true also stops listening for touches.
  void DeactiveStartMenu(bool start);

  bool startMenuShown() const { return startMenuListening_; }
  /// The panel the keys work now: a pop-up that is up (rate-us, the showcase, the idle reward,
  /// in that order: they stand over the rest), else the collection, else an open upgrade shop;
  /// null when none is up.
  SceneObject* TopPanel();
  /// Closes the panel on top as Esc or a controller's B does (a pop-up through its Dismiss);
  /// false when no panel is up or the one on top has no way out right now.
  bool CloseTopPanel();
  /// The button of the top panel that Enter would press; null when no panel is up.
  Button* FocusedButton();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  /// The keys work the panel on top (ui_manager_keys.cpp): the arrows, W/A/S/D and the d-pad move
  /// a ring between its buttons (it starts on the first), Enter or A presses the ringed one, Esc
  /// or B closes the panel. A key that did something is used up, so Esc does not also pause the
  /// game. The ring shows while the player plays by keys, from a panel's first frame, and goes
  /// with the panel or at a touch.
  void tick() override;

 private:
  void LateStart();
  void ResetOnSceneChange();
  void onFirstTouch(Vec2) { DeactiveStartMenu(true); }
  void listenForTouch(bool on);
  IShopPanel* shop(int type) const;

  static inline Ref<UIManager> instance_;
  static inline bool isInBoost_ = false;
  bool startMenuListening_ = false;
  int openShop_ = -1;            // the upgrade shop open, by type; -1 for none
  bool collectionOpen_ = false;  // the collection panel is open
  ButtonFocus focus_;            // the keys' focus in the panel on top
  bool keysInUse_ = false;       // the last thing the player used was a key, not the pointer
  bool ringed_ = false;          // a ring is shown
};

}  // namespace tp
