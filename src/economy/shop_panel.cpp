/*
 * Runs an upgrade panel: it initialises the buttons, shows the tabs the player's fishing level
 * allows, switches pages and plays the open and close clips. InitShop has to run before
 * ReapplyButtonInfo has any effect. PreSelect remembers the chosen tab, so enabling the panel
 * again returns to it.
 */
#include "economy/shop_panel.h"

#include "core/player_link.h"
#include "economy/shop_button.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "player/player_controller.h"

namespace tp {

void ShopPanel::onCreate() {
  if (!Anim) Anim = getComponent<ClipPlayer>();
}

void ShopPanel::InitShop() {
  for (const Ref<ShopButton>& b : AllButtons)
    if (ShopButton* button = b.get()) button->Init();
  // The event reports later increases; the level already reached has to be applied here.
  CheckTabs(PlayerLink::FishingLevel());
  listenLevel(true);
  inited_ = true;
}

void ShopPanel::listenLevel(bool on) {
  if (on == listening_) return;
  PlayerController* p = PlayerController::Instance();
  if (!p) return;
  if (on)
    p->OnFishingLevelIncrease.add(this, &ShopPanel::CheckTabs);
  else
    p->OnFishingLevelIncrease.remove(this, &ShopPanel::CheckTabs);
  listening_ = on;
}

void ShopPanel::CheckTabs(int CurrentLevel) {
  // A tab with Minlevel 5 is hidden at fishing level 4 and shown at 5; the selected page is left
  // as it is.
  for (TabData& t : Tabs)
    if (Image* b = t.TabButton.get()) b->object().setActive(CurrentLevel >= t.Minlevel);
}

void ShopPanel::SelectTab(int index) {
  for (size_t i = 0; i < Tabs.size(); ++i) {
    TabData& t = Tabs[i];
    const bool selected = static_cast<int>(i) == index;
    if (Image* b = t.TabButton.get()) b->setColor(selected ? TabSelectImg : TabDeselectImg);
    if (SceneObject* page = t.Panel.get()) page->setActive(selected);
    if (selected)
      if (SceneObject* n = t.Notif.get()) n->setActive(false);
    if (Image* icon = t.TabIcon.get()) {
      icon->object().setLocalScale(Vec3(selected ? 1.0f : DeselectedIconScale));
      const float k = selected ? 1.0f : DeselectedShade;
      // The fourth channel gets k too, so a deselected icon fades as well as darkens.
      icon->setColor(Color{k, k, k, k});
    }
  }
  PreSelect = index;
}

void ShopPanel::onEnable() {
  SelectTab(PreSelect);
  // SelectTab has just cleared the selected tab's mark; the other tabs get theirs back at each
  // enabling, even if visited before.
  for (size_t i = 0; i < Tabs.size(); ++i)
    if (static_cast<int>(i) != PreSelect)
      if (SceneObject* n = Tabs[i].Notif.get()) n->setActive(true);
}

void ShopPanel::Open(bool open) {
  // Activated before the clip starts; on closing, the object stays active so that the clip can
  // play out.
  if (open) object().setActive(true);
  ClipPlayer* clip = Anim.get();
  if (clip) clip->play(open ? OpenClip : CloseClip);
  // The close clip ends in Deactive; without it nothing would ever take the panel away.
  if (!open && !(clip && clip->isPlaying(CloseClip))) Deactive();
}

void ShopPanel::Deactive() {
  object().setActive(false);
}

void ShopPanel::ReapplyButtonInfo() {
  if (!inited_) return;  // the levels are not read yet: level 0 would undo what was bought
  // Action applies the level held in memory, without reading the save or charging anything.
  for (const Ref<ShopButton>& b : AllButtons)
    if (ShopButton* button = b.get()) button->Action();
}

void ShopPanel::onDestroy() {
  listenLevel(false);
}

}  // namespace tp
