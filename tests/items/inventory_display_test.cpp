// The HUD's load displays: tabs per carried type that count an item once its icon lands, the
// load counter and the catch pop-up, driven by a stand-in player through PlayerLink.

#include <map>

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "core/player_link.h"
#include "items/inventory.h"
#include "items/inventory_popup.h"
#include "items/inventory_space.h"
#include "items/items_module.h"
#include "platform/anim/anim_module.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "support/test_world.h"
#include "ui/resource_tab.h"

namespace tp::test {
namespace {

/// The player as the HUD sees it: counts, a capacity and the three load events.
class LoadOwner : public Component, public IItemContainer {
 public:
  // Public and plain so that tests can set them directly. The link holds pointers to the level,
  // load and capacity, so the HUD sees a change without being handed a copy.
  std::map<ItemType, int> counts;
  int load = 0, capacity = 5, level = 1;
  Event<ItemType> OnCatch, OnCatchReach;
  Event<ItemType, int> OnInventoryUpdate;

  void Catch(ItemType t) {  // as the player does: the count rises when the flight starts
    // The counts are raised before either event goes out, so a listener that looks at the player
    // during OnCatch already finds the new number.
    counts[t] += 1;
    load += 1;
    OnCatch(t);
    OnInventoryUpdate(t, counts[t]);
  }
  // Sends only the update, since nothing is caught. The type must have been carried before, as the
  // count is lowered without a check.
  void Take(ItemType t) {
    counts[t] -= 1;
    load -= 1;
    OnInventoryUpdate(t, counts[t]);
  }

  Vec3 BasePos() const override { return object().position() + Vec3(0, 1.2f, 0); }
  bool GetItems(ItemType, Ref<Item>&) override { return false; }
  std::vector<ItemType> GetContainingTypes() const override { return {}; }
  // A type whose count has gone back to 0 is still reported, because its entry stays in the map.
  bool HasItemType(ItemType t) const override { return counts.contains(t); }
  // Uses find, as looking up with [] would add an entry for the type and HasItemType would then
  // report something never carried.
  int ItemCount(ItemType t) const override {
    auto it = counts.find(t);
    return it == counts.end() ? 0 : it->second;
  }
  bool IsPlayer() const override { return true; }
  bool Isdepleting() const override { return false; }
  void SetIsdepleting(bool) override {}
  Event<IItemContainer*, bool>& OnDeplete() override { return deplete_; }

 private:
  Event<IItemContainer*, bool> deplete_;
};

class InventoryDisplayTest : public ::testing::Test {
 protected:
  InventoryDisplayTest() {
    resetCoreForNewRun();
    registerItemsTypes(TypeRegistry::global());
    TypeRegistry::global().add<LoadOwner>("LoadOwner");
    installUi(tw.world());
    installAnim(tw.world());
    SceneObject* p = tw->createObject("Player");
    player = p->addComponent<LoadOwner>();
    // The link receives addresses of the player's own fields and events, so it must not outlive
    // the player. It is filled in before a test creates any display, so that one can subscribe as
    // it comes alive.
    PlayerLink::Attach({.Owner = player,
                        .Container = player,
                        .FishingLevel = &player->level,
                        .InventoryItems = &player->load,
                        .InventoryCapacity = &player->capacity,
                        .OnCatch = &player->OnCatch,
                        .OnCatchReach = &player->OnCatchReach,
                        .OnInventoryUpdate = &player->OnInventoryUpdate});
    hud = tw->createObject("HUD");
    hud->addComponent<Canvas>();
  }
  ~InventoryDisplayTest() override {
    // Detaching comes first: the world, and the player in it, are destroyed only after this body
    // has run, so the link never points at a dead player.
    PlayerLink::Attach({});
    resetCoreForNewRun();
  }

  // The template name chooses the kind of tab: the default is the plain one, and the pill test
  // passes its own.
  Inventory* inventory(const char* tabs = "Resource_Tab") {
    SceneObject* o = tw->createObject("Inventory", hud);
    o->setActive(false);  // fields first, then onCreate subscribes
    auto* rt = o->addComponent<RectTransform>();
    rt->stretch();
    auto* inv = o->addComponent<Inventory>();
    inv->TabsPref = {tw->assets().findTemplate(tabs), tabs};
    inv->Items_pref = {tw->assets().findTemplate("Collectible_UI"), "Collectible_UI"};
    o->setActive(true);
    return inv;
  }
  // Gives a missing tab a text of its own, so a test can tell "no tab" from a tab that shows 0.
  std::string shown(Inventory& inv, ItemType t) {
    Resource_Tab* tab = inv.TabOf(t);
    return tab ? tab->Amount_txt->text : "<no tab>";
  }

  // Opened on the real assets folder, because the tabs and flying icons are made from templates
  // looked up by name.
  TestWorld tw{TP_ASSETS_DIR};
  LoadOwner* player = nullptr;
  SceneObject* hud = nullptr;
};

TEST_F(InventoryDisplayTest, ATabCountsACatchOnceItsIconLands) {
  Inventory& inv = *inventory();
  player->Catch(ItemType::ClownFish);
  EXPECT_EQ(shown(inv, ItemType::ClownFish), "0") << "the fish is still on its way";
  // The player already counts 1, but the one on its way is held back, so the tab shows 1 - 1 = 0
  // until the icon lands.
  EXPECT_EQ(inv.InWay[ItemType::ClownFish], 1);
  tw.step(60);  // 1 s before the icon takes off
  EXPECT_EQ(shown(inv, ItemType::ClownFish), "0");
  // The second 60 steps complete 2 s, by which time the icon has landed, the tab has caught up and
  // nothing is held back.
  tw.step(60);  // its flight
  EXPECT_EQ(shown(inv, ItemType::ClownFish), "1");
  EXPECT_EQ(inv.InWay[ItemType::ClownFish], 0);

  // Emptied: the tab stays, showing 0. Never carried: no tab at all.
  player->Take(ItemType::ClownFish);
  EXPECT_EQ(shown(inv, ItemType::ClownFish), "0");
  // An update with a count of 0 must not create a tab for a type that has none yet.
  player->OnInventoryUpdate(ItemType::Lobster, 0);
  EXPECT_EQ(inv.TabOf(ItemType::Lobster), nullptr);

  // Tabs stand in type order whatever order the catches came in.
  player->Catch(ItemType::Turtle);
  player->Catch(ItemType::Prawn);
  // Read straight after the catches, without a step: a new tab is put in its place as it is made.
  // ClownFish came first, then Turtle, then Prawn, yet Prawn has to stand before ClownFish.
  const int prawn = inv.TabOf(ItemType::Prawn)->object().siblingIndex();
  const int clown = inv.TabOf(ItemType::ClownFish)->object().siblingIndex();
  const int turtle = inv.TabOf(ItemType::Turtle)->object().siblingIndex();
  EXPECT_LT(prawn, clown);
  EXPECT_LT(clown, turtle);
}

// The HUD's fish pills: a count of zero folds its pill out of the row (the tab stays, as the
// inventory keeps it), short counts give pills of one width and a long one a wider pill; the row
// re-centres on the pills that are shown.
TEST_F(InventoryDisplayTest, PillsFoldAtZeroAndGrowWithTheirNumber) {
  Inventory& inv = *inventory("Inventory_Tab");
  // Centring makes the fold visible in the neighbours: when one pill leaves, the others have to
  // move.
  inv.object().addComponent<HorizontalLayoutGroup>()->childAlignment = Alignment::MiddleCenter;
  // Sends the update without a catch, so no icon is on its way and the number shows at once. The
  // step lets the row be laid out before widths and edges are read.
  auto settle = [&](ItemType t, int n) {
    player->counts[t] = n;
    player->OnInventoryUpdate(t, n);
    tw.step();
  };
  settle(ItemType::ClownFish, 3);
  settle(ItemType::SeaHorse, 7);
  settle(ItemType::Turtle, 12345);
  Resource_Tab* clown = inv.TabOf(ItemType::ClownFish);
  Resource_Tab* horse = inv.TabOf(ItemType::SeaHorse);
  Resource_Tab* turtle = inv.TabOf(ItemType::Turtle);
  ASSERT_TRUE(clown && horse && turtle);
  auto width = [](Resource_Tab* t) { return t->object().getComponent<RectTransform>()->sizeDelta.x; };
  auto left = [](Resource_Tab* t) { return t->object().getComponent<RectTransform>()->offsetMin().x; };
  EXPECT_EQ(width(clown), width(horse)) << "one-digit pills are alike";
  EXPECT_GT(width(turtle), width(clown)) << "five digits need a wider pill";
  // 12345 has five digits, so the pill must be at least as wide as the tab itself asks for with
  // five.
  EXPECT_GE(width(turtle), turtle->PillWidth(5));
  EXPECT_LT(left(clown), left(horse));

  // Taken before the fold, as the edge is overwritten by the next layout.
  const float horseLeftWithClown = left(horse);
  settle(ItemType::ClownFish, 0);
  EXPECT_TRUE(clown->IsFolded());
  EXPECT_EQ(inv.TabOf(ItemType::ClownFish), clown) << "the tab is kept, only folded";
  EXPECT_EQ(clown->object().getComponent<CanvasGroup>()->alpha, 0) << "nothing of a zero pill shows";
  // In a centred row, losing the leftmost pill moves the rest left by half the space it took, so
  // the edge must become smaller.
  EXPECT_LT(left(horse), horseLeftWithClown) << "the row closes up around the folded pill";
  settle(ItemType::ClownFish, 2);
  EXPECT_FALSE(clown->IsFolded());
  EXPECT_EQ(clown->object().getComponent<CanvasGroup>()->alpha, 1);
  EXPECT_LT(left(clown), left(horse)) << "back in its place";
}

TEST_F(InventoryDisplayTest, TheLoadCounterSaysMaxedAtCapacity) {
  SceneObject* o = tw->createObject("Space", hud);
  // Kept inactive until the label is assigned, for the same reason as the inventory above.
  o->setActive(false);
  Text* label = o->addComponent<Text>();
  auto* space = o->addComponent<InventorySpace>();
  space->Value_txt = label;
  o->setActive(true);
  struct Case {
    int load, capacity;
    const char* text;
  };
  // Reaching the capacity is enough for "Maxed!", and 12 of 10 shows the same rather than "12/10".
  // One label serves all cases, so "0/5" after "Maxed!" also shows that it goes back to numbers.
  for (const Case c : {Case{4, 5, "4/5"}, Case{5, 5, "Maxed!"}, Case{0, 5, "0/5"}, Case{12, 10, "Maxed!"}}) {
    player->load = c.load;
    player->capacity = c.capacity;
    // The load and capacity are written first, because the event is what makes the counter read
    // them again.
    player->OnInventoryUpdate(ItemType::ClownFish, c.load);
    EXPECT_EQ(label->text, c.text) << c.load << " of " << c.capacity;
  }
}

TEST_F(InventoryDisplayTest, ThePopUpShowsTheTypeThatLanded) {
  SceneObject* o = tw->createObject("Popup");
  o->setActive(false);
  Image* icon = o->addComponent<Image>();
  auto* popup = o->addComponent<InventoryPopup>();
  popup->ItemIcon = icon;
  o->setActive(true);
  // Fired directly, without a catch before it: the pop-up answers to the landing alone.
  player->OnCatchReach(ItemType::Turtle);
  EXPECT_EQ(icon->icon, "turtle");
  player->OnCatchReach(ItemType::ClownFish);
  EXPECT_EQ(icon->icon, "fish_clown") << "the atlas icon drawn with the same colours";
  player->OnCatchReach(ItemType::SeaHorse);
  EXPECT_EQ(icon->icon, "seahorse");
  // Koi has no special icon name like the three above; its name is "item_" followed by the type.
  player->OnCatchReach(ItemType::Koi);
  EXPECT_EQ(icon->icon, "item_Koi");
}

}  // namespace
}  // namespace tp::test
