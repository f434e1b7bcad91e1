#pragma once
// ShopPanel: one upgrade panel (player, VIP or worker shop) — tabs of upgrade buttons over play.
// The UI manager holds one per shop type, initialises it shortly after the scene starts and opens
// and closes it (OpenUpgradeMenu / CloseUpgradeMenu, announced on its OnOpenPanel). A tab shows
// from the fishing level its Minlevel names; the selected tab's page is the one shown, and every
// other tab wears its "new" marker each time the panel opens until it is looked at.
//
// Opening switches the panel on and plays "WorkerPanel_open"; closing plays "WorkerPanel_close",
// whose end calls Deactive. Without that clip the panel goes at once.

#include <vector>

#include "economy/shop_button.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "ui/ui_panels.h"

namespace tp {

class ClipPlayer;

struct TabData {
  Ref<Image> TabButton;    ///< the tab's button background
  Ref<Image> TabIcon;      ///< its icon
  Ref<SceneObject> Notif;  ///< the "new" marker
  Ref<SceneObject> Panel;  ///< the tab's page
  int Minlevel = 0;        ///< fishing level from which the tab shows, >= 0

  static void describe(Fields<TabData>& f) {
    f.field("TabButton", &TabData::TabButton)
        .field("TabIcon", &TabData::TabIcon)
        .field("Notif", &TabData::Notif)
        .field("Panel", &TabData::Panel)
        .field("Minlevel", &TabData::Minlevel)
        .min(0);
  }
};

class ShopPanel : public Component, public IShopPanel {
 public:
  // ---- authored ----
  /// Colours of a selected and an unselected tab button (the game's pictures are flat shapes).
  Color TabSelectImg{1, 1, 1, 1};
  Color TabDeselectImg{0.6f, 0.7f, 0.8f, 1};
  std::vector<TabData> Tabs;
  std::vector<Ref<ShopButton>> AllButtons;  ///< every button of the panel, initialised in this order

  Ref<ClipPlayer> Anim;  ///< found at onCreate on the panel's object

  static constexpr const char* OpenClip = "WorkerPanel_open";
  static constexpr const char* CloseClip = "WorkerPanel_close";
  static constexpr float DeselectedIconScale = 0.75f, DeselectedShade = 0.7f;

  static void describe(Schema<ShopPanel>& s) {
    s.field("TabSelectImg", &ShopPanel::TabSelectImg)
        .field("TabDeselectImg", &ShopPanel::TabDeselectImg)
        .field("Tabs", &ShopPanel::Tabs)
        .field("AllButtons", &ShopPanel::AllButtons);
    s.method("SelectTab", &ShopPanel::SelectTab)
        .method("Deactive", &ShopPanel::Deactive)
        .method("ReapplyButtonInfo", &ShopPanel::ReapplyButtonInfo);
  }

  int Selected() const { return PreSelect; }
  /// The panel has been initialised this scene.
  bool Inited() const { return inited_; }

  // ---- IShopPanel ----
  void InitShop() override;
  void Open(bool open) override;
  /// Applies every button's value again (a boost that changed speed or capacity has ended).
  void ReapplyButtonInfo() override;

  void CheckTabs(int CurrentLevel);
  void SelectTab(int index);
  /// Switches the panel off; the close clip calls it at its end.
  void Deactive();

  void onCreate() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  void listenLevel(bool on);
  int PreSelect = 0;
  bool inited_ = false;
  bool listening_ = false;
};

}  // namespace tp
