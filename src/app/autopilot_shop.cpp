#include "app/autopilot_shop.h"

#include <limits>

#include "app/autopilot_sea.h"
#include "economy/shop_button.h"
#include "economy/shop_button_values.h"
#include "economy/shop_panel.h"
#include "economy/shop_station.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace tp::autopilot_shop {

namespace {

ShopPanel* panelOf(ShopType type) {
  const UIManager* ui = UIManager::Instance();
  if (!ui) return nullptr;
  const size_t i = static_cast<size_t>(type);
  if (i >= ui->ShopPanels.size()) return nullptr;
  return dynamic_cast<ShopPanel*>(ui->ShopPanels[i].get());
}

/// The tab of `panel` whose page holds `b`; -1 when none does.
int tabOf(const ShopPanel& panel, const ShopButton& b) {
  for (size_t i = 0; i < panel.Tabs.size(); ++i)
    for (const SceneObject* o = &b.object(); o; o = o->parent())
      if (o == panel.Tabs[i].Panel.get()) return static_cast<int>(i);
  return -1;
}

bool tabShown(const ShopPanel& panel, int tab) {
  if (tab < 0) return true;  // a button outside every tab is always on show
  const Image* t = panel.Tabs[static_cast<size_t>(tab)].TabButton.get();
  return !t || t->object().activeSelf();
}

/// An upgrade of something the player gets to use: the ship's make a difference only to a player
/// who can board it, and a player with no way to pay for a boarding saves for the next tank instead.
bool ofUse(const ShopButton& b) {
  if (!dynamic_cast<const ShopButton_ShipSpeed*>(&b) && !dynamic_cast<const ShopButton_ShipCatch*>(&b))
    return true;
  const PlayerController* p = PlayerController::Instance();
  return p && autopilot_sea::boardable(p->FishingLevel);
}

/// The cheapest button of `panel` the player can pay for (on a shown tab) and its tab.
const ShopButton* cheapestAffordable(const ShopPanel& panel, int64_t cash, int* tab = nullptr) {
  const ShopButton* best = nullptr;
  int64_t bestPrice = std::numeric_limits<int64_t>::max();
  for (const Ref<ShopButton>& r : panel.AllButtons) {
    const ShopButton* b = r.get();
    if (!b || b->IsMaxed() || !ofUse(*b)) continue;
    const int t = tabOf(panel, *b);
    const int64_t price = b->NextLevelCost();
    if (!tabShown(panel, t) || price > cash || price >= bestPrice) continue;
    best = b;
    bestPrice = price;
    if (tab) *tab = t;
  }
  return best;
}

}  // namespace

Vec2 centreOf(const SceneObject& o) {
  const RectTransform* rt = o.getComponent<RectTransform>();
  return rt ? rt->screenRect().center() : Vec2(0);
}

PlanTarget stationWithAffordableUpgrade(int cash, const Vec3& player, bool& stepOff) {
  stepOff = false;
  PlanTarget best;
  float bestD = std::numeric_limits<float>::max();
  // read every frame the planner runs: the world's per-type list, no vector of our own
  World::current()->forEachComponent<ShopStation>([&](ShopStation& station) {
    ShopStation* s = &station;
    const ShopPanel* panel = panelOf(s->ShopType_);
    if (!s->isActiveAndEnabled() || !panel || !panel->Inited()) return;
    const ShopButton* b = cheapestAffordable(*panel, cash);
    if (!b) return;
    const float d = groundDistance(s->object().position(), player);
    if (d >= bestD) return;
    bestD = d;
    best = {.object = Ref<SceneObject>(&s->object()),
            .position = s->object().position(),
            .arrive = 0.5f,
            .amount = static_cast<int>(b->NextLevelCost())};
    // Closed while the player stayed on it: empty and draining, it needs a fresh step on.
    stepOff = s->Fill() <= 0 && s->Direction() < 0 && d < 2.0f;
  });
  return best;
}

int cheapestUpgrade() {
  int64_t cheapest = -1;
  World::current()->forEachComponent<ShopStation>([&](ShopStation& s) {
    const ShopPanel* panel = panelOf(s.ShopType_);
    if (!s.isActiveAndEnabled() || !panel || !panel->Inited()) return;
    if (const ShopButton* b = cheapestAffordable(*panel, std::numeric_limits<int64_t>::max()))
      if (cheapest < 0 || b->NextLevelCost() < cheapest) cheapest = b->NextLevelCost();
  });
  return static_cast<int>(cheapest);
}

PanelView openPanel(int cash) {
  PanelView v;
  const UIManager* ui = UIManager::Instance();
  if (!ui) return v;
  for (const Ref<Component>& r : ui->ShopPanels) {
    const auto* panel = dynamic_cast<const ShopPanel*>(r.get());
    if (!panel || !panel->object().activeInHierarchy()) continue;
    v.up = true;
    // the opening clip scales the window: wait for it, so taps land where the buttons will be
    if (const ClipPlayer* clip = panel->Anim.get(); clip && clip->isPlaying()) return v;
    v.open = true;
    int tab = -1;
    if (const ShopButton* b = cheapestAffordable(*panel, cash, &tab)) {
      v.name = b->UpgradeName();
      v.price = static_cast<int>(b->NextLevelCost());
      if (tab >= 0 && tab != panel->Selected()) {
        v.tapTab = true;
        v.tapAt = centreOf(panel->Tabs[static_cast<size_t>(tab)].TabButton->object());
      } else if (const Button* buy = b->BuyBtn.get(); buy && buy->interactable) {
        v.tapBuy = true;
        v.tapAt = centreOf(buy->object());
      }
      if (v.tapTab || v.tapBuy) return v;
    }
    // nothing more to buy here: the close button (the one whose click closes the upgrade menu)
    for (const Button* btn : World::current()->findComponents<Button>())
      if (btn->object().activeInHierarchy() && btn->object().isChildOf(&panel->object()))
        for (const UiCall& call : btn->onClick)
          if (call.method == "CloseUpgradeMenu") {
            v.tapAt = centreOf(btn->object());
            return v;
          }
    return v;
  }
  return v;
}

void upgrades(std::vector<UpgradeView>& out) {
  out.clear();
  const UIManager* ui = UIManager::Instance();
  if (!ui) return;
  for (const Ref<Component>& r : ui->ShopPanels)
    if (const auto* panel = dynamic_cast<const ShopPanel*>(r.get()); panel && panel->Inited())
      for (const Ref<ShopButton>& rb : panel->AllButtons)
        if (const ShopButton* b = rb.get())
          out.push_back(
              {.name = b->UpgradeName(),
               .key = b->SaveKey(),
               .level = b->Level(),
               .maxLevel = b->MaxLevel(),
               .price = b->Level() < b->MaxLevel() ? b->Costs[static_cast<size_t>(b->Level())] : 0});
}

}  // namespace tp::autopilot_shop
