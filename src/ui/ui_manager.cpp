/*
 * Runs a scene's screen panels and announces their opening and closing on OnOpenPanel. Panels are
 * held as plain component references and cast to their interface at each use, so an absent one is
 * skipped. Set-up goes in stages: onCreate finds the camera and canvas, onStart subscribes and
 * hides the game menu, LateStart initialises panels, and the first touch swaps the start menu for
 * the game menu. openShop_ and collectionOpen_ record what is up, while the boost flag is shared
 * by the whole class.
 */
#include "ui/ui_manager.h"

#include <spdlog/spdlog.h>

#include "core/level_load.h"
#include "core/pool_manager.h"
#include "platform/anim/clip_player.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_area.h"

namespace tp {

void UIManager::SetIsInBoost(bool on) {
  isInBoost_ = on;
  // The flag is stored first, so a subscriber that asks IsInBoost already gets the new value.
  if (!OnBoostChange.empty()) OnBoostChange(on);
}

// ---- start-up ----

void UIManager::onCreate() {
  instance_ = this;
  Cam = Camera::main();
  Canvasrect = getComponentInParent<Canvas>(true);
  if (!Canvasrect)
    spdlog::warn("UIManager on \"{}\": not on a Canvas; flying icons will start at the canvas centre",
                 object().name());
  UpdatePlayerLevel();
}

void UIManager::onStart() {
  if (!Cam) Cam = Camera::main();  // cameras join the live list after every onCreate of a load
  LevelLoad::OnSceneChange.add(this, &UIManager::ResetOnSceneChange);
  if (StartMenu) {
    if (!TouchInput) TouchInput = world().findComponent<TouchArea>();
    listenForTouch(true);
  }
  // Zero alpha alone would leave the unseen menu able to catch presses, so input is switched off
  // with it; DeactiveStartMenu restores all three.
  if (CanvasGroup* g = GameMenu.get()) {
    g->alpha = 0;
    g->interactable = false;
    g->blocksRaycasts = false;
  }
  invoke(&UIManager::LateStart, LateStartDelay);
}

void UIManager::onDestroy() {
  listenForTouch(false);
  LevelLoad::OnSceneChange.remove(this, &UIManager::ResetOnSceneChange);
  // Another manager may have published itself before this one is destroyed; clearing only our own
  // reference leaves the newer one in place.
  if (instance_ == this) instance_.reset();
}

void UIManager::LateStart() {
  for (size_t i = 0; i < ShopPanels.size(); ++i)
    if (IShopPanel* p = shop(static_cast<int>(i))) p->InitShop();
  if (auto* c = dynamic_cast<ICollectionPanel*>(CollectionPanel.get())) c->Initiate();
  if (auto* r = dynamic_cast<IRateUsPanel*>(RateUs.get())) r->Initiate();
}

// The flag is written directly and the subscribers are dropped first, so listeners of the scene
// being left are not told of the reset.
void UIManager::ResetOnSceneChange() {
  OnBoostChange.clear();
  isInBoost_ = false;
}

void UIManager::listenForTouch(bool on) {
  TouchArea* t = TouchInput.get();
  if (!t) return;
  // A tap is a touch too: the menu goes at the first press, not only at the first drag.
  t->OnDrag.remove(this, &UIManager::onFirstTouch);
  // Removing both handlers before adding them keeps repeated calls with true from subscribing
  // twice.
  t->OnPointerDown.remove(this, &UIManager::onFirstTouch);
  if (on) {
    t->OnDrag.add(this, &UIManager::onFirstTouch);
    t->OnPointerDown.add(this, &UIManager::onFirstTouch);
  }
  startMenuListening_ = on;
}

void UIManager::DeactiveStartMenu(bool start) {
  if (start) listenForTouch(false);
  if (SceneObject* m = StartMenu.get()) m->setActive(false);
  if (CanvasGroup* g = GameMenu.get()) {
    g->alpha = 1;
    g->interactable = true;
    g->blocksRaycasts = true;
  }
  if (auto* idle = dynamic_cast<IIdleRewardPanel*>(IdleRewardPanel.get())) idle->Initiate();
}

// ---- the badge and conversions ----

void UIManager::UpdatePlayerLevel() {
  // Calling an empty std::function throws, so level 0 stands in until a reporter is set.
  const int level = PlayerFishingLevel ? PlayerFishingLevel() : 0;
  ClipPlayer* badge = MenuPlayerLevel.get();
  if (badge && level > 0) badge->object().setActive(true);
  if (badge) badge->play();
  if (Text* t = MenuPlayerLevel_txt.get()) t->setNumber(level);
}

Vec3 UIManager::WorldToCanvas(const Vec3& Pos) const {
  const Camera* cam = Cam ? Cam.get() : Camera::main();
  const Canvas* canvas = Canvasrect.get();
  if (!cam || !canvas) return Vec3(0);
  const Vec3 v = cam->worldToViewportPoint(Pos);
  const Vec2 size = canvas->size();
  // The viewport runs from 0 to 1 across the canvas: on 1000 x 600, v = (0.75, 0.5) gives (750 -
  // 500, 300 - 300) = (250, 0). v.z is passed on unscaled.
  return {v.x * size.x - size.x / 2, v.y * size.y - size.y / 2, v.z};
}

SceneObject* UIManager::SpawnUIItem(const TemplateRef& Source, const Vec3& Pos, const Vec3& CollectPos,
                                    IFlyingIcon::Arrived CallBack, ItemType Type, int value) {
  if (!Source) return nullptr;
  SceneObject* icon = PoolManager::Take(Source.target, false);
  if (!icon) return nullptr;
  Canvas* canvas = Canvasrect.get();
  icon->setParent(canvas ? &canvas->object() : &object(), false);
  const Vec3 from = WorldToCanvas(Pos);
  if (auto* rt = icon->getComponent<RectTransform>()) {
    // Centre-anchored, so the canvas point is the anchored position.
    rt->anchorMin = rt->anchorMax = Vec2(0.5f);
    rt->anchoredPosition = Vec2(from);
  }
  // Activation follows parenting and placing, so code that runs on enable finds the icon at its
  // starting point.
  icon->setActive(true);
  for (auto& c : icon->components())
    if (auto* fly = dynamic_cast<IFlyingIcon*>(c.get())) {
      // CallBack is moved into this call, so the loop has to stop at the first flying component; a
      // second one would receive a moved-from callback.
      fly->Fly(from, CollectPos, value, std::move(CallBack), Type, 0);
      break;
    }
  return icon;
}

// ---- panels ----

IShopPanel* UIManager::shop(int type) const {
  // The range check comes before the cast to size_t, which would turn -1 into a huge index.
  // Callers can therefore pass an unchecked type and need only test for null.
  if (type < 0 || type >= static_cast<int>(ShopPanels.size())) return nullptr;
  return dynamic_cast<IShopPanel*>(ShopPanels[static_cast<size_t>(type)].get());
}

void UIManager::OpenShowCasePanel(ItemType Type, float Delay, SceneObject* target) {
  // Announcing a panel takes the player's input away until it closes; with no showcase panel in the
  // scene nothing would ever close it and the player would be frozen for good.
  auto* p = dynamic_cast<IShowCasePanel*>(SCPanel.get());
  if (!p) return;
  OnOpenPanel(true);
  p->Activate(Type, Delay, target);
}

void UIManager::CloseShowCasePanel() {
  UpdatePlayerLevel();
  OnOpenPanel(false);
}

void UIManager::OpenCollectionPanel() {
  Component* c = CollectionPanel.get();
  if (!c) return;
  c->object().setActive(true);
  if (auto* p = dynamic_cast<ICollectionPanel*>(c)) p->OnOpen();
  collectionOpen_ = true;
  OnOpenPanel(true);
}

void UIManager::CloseCollectionPanel() {
  if (Component* c = CollectionPanel.get()) c->object().setActive(false);
  collectionOpen_ = false;
  OnOpenPanel(false);
}

void UIManager::OpenIdleRewardPanel(bool Active) {
  if (!OnOpenPanel.empty()) OnOpenPanel(Active);
  auto* p = dynamic_cast<IIdleRewardPanel*>(IdleRewardPanel.get());
  if (!p) return;
  if (Active)
    p->Show();
  else
    p->Hide();
}

void UIManager::OpenUpgradeMenu(int Type) {
  // A type without a shop panel is recorded as -1, so openShop_ does not name a shop that cannot
  // be found.
  openShop_ = shop(Type) ? Type : -1;
  OnOpenPanel(true);
  if (IShopPanel* p = shop(Type)) p->Open(true);
}

void UIManager::CloseUpgradeMenu(int Type) {
  // Only the recorded shop clears the record: with shop 2 open, closing shop 1 leaves openShop_ at
  // 2.
  if (Type == openShop_) openShop_ = -1;
  OnOpenPanel(false);
  if (IShopPanel* p = shop(Type)) p->Open(false);
}

void UIManager::OpenRateUs() {
  OnOpenPanel(true);
  if (auto* r = dynamic_cast<IRateUsPanel*>(RateUs.get())) {
    // The panel may call back after this manager is gone. The handle then yields null and the call
    // does nothing, where a captured raw pointer would dangle.
    Ref<UIManager> self(this);
    r->Show([self] {
      if (UIManager* m = self.get()) m->OnPanelClose();
    });
  }
}

void UIManager::OnPanelClose() {
  OnOpenPanel(false);
}

void UIManager::RefreshShopPanel(int Type) {
  if (IShopPanel* p = shop(Type)) p->ReapplyButtonInfo();
}

}  // namespace tp
