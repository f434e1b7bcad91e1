// Resource tabs and panels: the tick of a paid price, a panel mirroring the caller's amounts.

#include "economy/resource_panel.h"
#include "economy_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/number_format.h"
#include "ui/resource_tab.h"

namespace tp::test {
namespace {

// The three amounts run in a fixed order, because the tick is a state the tab enters at 0 and does
// not leave: 7 shows the label, 0 swaps it for the tick, and 3 is written to a label that stays
// hidden.
TEST_F(EconomyTest, ATickableTabShowsTheTickAtZeroAndKeepsTheLabelHiddenAfter) {
  SceneObject* hud = tw->createObject("HUD");
  hud->addComponent<Canvas>();
  TemplateRef tpl{tw->assets().findTemplate("Resource_Tab"), "Resource_Tab"};
  Resource_Tab* tab = Resource_Tab::Create(tpl, hud, ItemType::Gem);
  ASSERT_NE(tab, nullptr);
  tab->Tickable = true;
  // The prefix is set before the first UpdateNum, which builds the text from it: 7 becomes "x7".
  tab->NumPrefix = "x";
  tab->UpdateNum(7);
  EXPECT_EQ(tab->Amount_txt->text, "x7");
  EXPECT_EQ(tab->Icon_img->icon, "gem");
  tab->UpdateNum(0);
  EXPECT_TRUE(tab->Tick->activeSelf());
  EXPECT_FALSE(tab->Amount_txt->object().activeSelf());
  tab->UpdateNum(3);
  EXPECT_EQ(tab->Amount_txt->text, "x3") << "the hidden label is still written";
  EXPECT_FALSE(tab->Amount_txt->object().activeSelf());
  EXPECT_TRUE(tab->object().activeSelf()) << "the tab itself stays out";
}

TEST_F(EconomyTest, APanelMirrorsTheCallersAmounts) {
  SceneObject* hud = tw->createObject("HUD");
  hud->addComponent<Canvas>();
  SceneObject* o = tw->createObject("Price", hud);
  auto* panel = o->addComponent<ResourcePanel>();
  panel->TabTemplate = {tw->assets().findTemplate("Resource_Tab"), "Resource_Tab"};
  // The panel goes on reading this map after Init: UpdatePanel takes no argument, yet shows the
  // amounts changed below. The map must therefore outlive the panel's updates.
  std::map<ItemType, int> price{{ItemType::Cash, 100}, {ItemType::ClownFish, 3}};
  panel->Init(price);
  ASSERT_TRUE(panel->HasType(ItemType::ClownFish));
  EXPECT_FALSE(panel->HasType(ItemType::Gem));
  EXPECT_EQ(panel->Tabs[ItemType::Cash]->Amount_txt->text, "100");

  // The pointer is taken while the panel still holds the tab, since it is needed later to
  // recognise the instance when the pool hands it out again.
  Resource_Tab* fishTab = panel->Tabs[ItemType::ClownFish].get();
  price[ItemType::Cash] = 40;
  price[ItemType::ClownFish] = 0;  // paid: its tab goes
  panel->UpdatePanel();
  EXPECT_EQ(panel->Tabs[ItemType::Cash]->Amount_txt->text, "40");
  EXPECT_FALSE(fishTab->object().activeSelf());
  EXPECT_TRUE(panel->HasType(ItemType::ClownFish)) << "still listed";

  // Another display takes the returned tab from the pool; the panel no longer writes into it.
  Resource_Tab* other = Resource_Tab::Create(panel->TabTemplate, hud, ItemType::Gem);
  // The 9 is a marker: a stray write by the panel would replace it with the 5 or the 2 used below.
  other->UpdateNum(9);
  ASSERT_EQ(other, fishTab) << "the pool hands the same instance out again";
  panel->ManualUpdate(ItemType::ClownFish, 5, true);
  EXPECT_EQ(other->Amount_txt->text, "9");
  price[ItemType::ClownFish] = 2;  // owed again: a tab of its own comes back
  panel->UpdatePanel();
  EXPECT_EQ(other->Amount_txt->text, "9");
  ASSERT_NE(panel->Tabs[ItemType::ClownFish].get(), nullptr);
  EXPECT_EQ(panel->Tabs[ItemType::ClownFish]->Amount_txt->text, "2");

  panel->AddType(ItemType::Gem, 2);
  EXPECT_TRUE(panel->HasType(ItemType::Gem));
  Resource_Tab* cashTab = panel->Tabs[ItemType::Cash].get();
  // Clearing retires the tabs the panel holds itself. The tab in `other` came from Create
  // directly, so it has to stay active.
  panel->ClearPanels();
  EXPECT_FALSE(cashTab->object().activeSelf());
  EXPECT_TRUE(other->object().activeSelf());
}

TEST_F(EconomyTest, SwitchingToFullDigitsRewritesEveryAmountShownAtOnce) {
  SceneObject* hud = tw->createObject("HUD");
  hud->addComponent<Canvas>();
  TemplateRef tpl{tw->assets().findTemplate("Resource_Tab"), "Resource_Tab"};
  Resource_Tab* counter = Resource_Tab::Create(tpl, hud, ItemType::Cash);
  // FitWidth ties the tab's width to its text, which the width comparison after the switch depends
  // on.
  counter->FitWidth = true;
  counter->UpdateNum(12'345);
  auto* pad = tw->createObject("Pad", hud)->addComponent<ResourcePanel>();
  pad->TabTemplate = tpl;
  // The short form cuts digits instead of rounding: 4,567,890 gives 4.56M, where rounding would
  // give 4.57M.
  std::map<ItemType, int> price{{ItemType::Cash, 4'567'890}};
  pad->Init(price);
  Resource_Tab* later = Resource_Tab::Create(tpl, hud, ItemType::Gem);
  // This label gets its amount first and is switched off afterwards, so the format changes while
  // it is inactive.
  later->UpdateNum(99'999);
  later->object().setActive(false);
  const float shortWidth = counter->object().getComponent<RectTransform>()->sizeDelta.x;
  EXPECT_EQ(counter->Amount_txt->text, "12.3K");
  EXPECT_EQ(pad->Tabs[ItemType::Cash]->Amount_txt->text, "4.56M");

  // The switch is global, and no UpdateNum follows it, so each new text must come from the amount
  // the tab remembers.
  NumberFormat::setFullDigits(true);
  EXPECT_EQ(counter->Amount_txt->text, "12,345") << "no wait for the amount to change";
  EXPECT_EQ(pad->Tabs[ItemType::Cash]->Amount_txt->text, "4,567,890");
  EXPECT_GT(counter->object().getComponent<RectTransform>()->sizeDelta.x, shortWidth)
      << "the pill grows with it";
  later->object().setActive(true);
  EXPECT_EQ(later->Amount_txt->text, "99,999") << "a label switched while off is right when shown again";
  // Switching back tests the other direction and also restores the shared format for the tests
  // that run after this one.
  NumberFormat::setFullDigits(false);
  EXPECT_EQ(counter->Amount_txt->text, "12.3K");
  EXPECT_EQ(pad->Tabs[ItemType::Cash]->Amount_txt->text, "4.56M");
}

}  // namespace
}  // namespace tp::test
