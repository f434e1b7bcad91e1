// The upgrade shop on the fixture HUD of tests/fixtures/economy/shop/shop.json: a panel with two
// tabs (the second from fishing level 3), a five-level button and a two-level VIP tip button, and
// a station that opens the panel. Buying goes through the currency manager and is committed with
// the money; a maxed button takes nothing; levels come back on the next load; the station's ring
// fills, drains and empties when the panel closes; bad tables are refused by the scene check.

#include <filesystem>
#include <fstream>
#include <string>

#include "core/item_type.h"
#include "core/level_load.h"
#include "core/purchase.h"
#include "economy/earning_rate.h"
#include "economy/pace_label.h"
#include "economy/shop_button_values.h"
#include "economy/shop_panel.h"
#include "economy/shop_station.h"
#include "economy_fixture.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_module.h"
#include "platform/render/world_bar.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_manager.h"

namespace tp::test {
namespace {

// Shared setup for the shop tests. A test calls open() to load the scene and set the balance, then
// reaches objects by their path in the scene. The helpers search again on each call, so after
// another open() they give the newly loaded objects; pointers fetched earlier have to be fetched
// again.
class ShopTest : public EconomyTest {
 protected:
  // The types are registered and physics installed before any test loads the scene, because the
  // loader has to know a component's type to create it.
  ShopTest() {
    registerPhysicsTypes(TypeRegistry::global());
    registerRenderTypes(TypeRegistry::global());
    installPhysics(tw.world());
  }

  /// Loads the shop scene, lets the UI manager initialise the panels, sets the cash to `cash` and
  /// opens the panel as a station would.
  CurrencyManager& open(int64_t cash, int fishingLevel = 0, bool showPanel = true) {
    // The player is attached once per test, so `fishingLevel` counts only in the first open();
    // later calls keep the existing player.
    if (!player) attachPlayer(fishingLevel);
    std::string error;
    EXPECT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/shop/shop.json", &error)) << error;
    tw.step(6);  // past the UI manager's late start
    CurrencyManager& money = *CurrencyManager::Instance();
    const int have = money.GetAmount(ItemType::Cash);
    // The load brings back a saved balance, so only the difference is booked: with 25 held and 0
    // wanted, 25 is spent. When both are equal, neither line runs.
    if (cash > have) money.Add(ItemType::Cash, static_cast<int>(cash - have));
    if (cash < have) money.Spend(ItemType::Cash, static_cast<int>(have - cash), "");
    EXPECT_EQ(money.GetAmount(ItemType::Cash), cash);
    if (showPanel) UIManager::Instance()->OpenUpgradeMenu(0);
    return money;
  }
  /// The object at "Root/child/…" (inactive ones too).
  SceneObject* at(std::string_view path) {
    // "HUD/PlayerShop" splits into the root "HUD" and the rest "PlayerShop". Without a slash, find
    // gives npos, substr keeps the whole text, and the root itself is returned.
    const size_t slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    for (SceneObject* r : tw->roots())
      if (r->name() == root) return slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
    return nullptr;
  }
  template <class T>
  T* find(const char* path) {
    // A wrong path fails the test with the path in the message and gives null. An object that
    // lacks a T gives null without a message.
    SceneObject* o = at(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<T>() : nullptr;
  }
  ShopButton_ShipCatch* catchButton() { return find<ShopButton_ShipCatch>("HUD/PlayerShop/Ship/Catch"); }
  Button* buy() { return find<Button>("HUD/PlayerShop/Ship/Catch/Buttons/Buy"); }
  std::string price() { return find<Text>("HUD/PlayerShop/Ship/Catch/Buttons/Buy/Price")->text; }
  std::string level() { return find<Text>("HUD/PlayerShop/Ship/Catch/Level")->text; }
  // Both halves must hold: the tick on and the buy row off. activeSelf ignores the parents, so
  // this also works while the panel or its tab is hidden.
  bool maxedLook() {
    return find<Image>("HUD/PlayerShop/Ship/Catch/Tick")->object().activeSelf() &&
           !at("HUD/PlayerShop/Ship/Catch/Buttons")->activeSelf();
  }
};

// Levels count from 0 in the code and in the prefs but from 1 on the label, so level 0 reads "Lvl.
// 1".
TEST_F(ShopTest, BuyingRaisesTheLevelSpendsThePriceAndCommitsBothTogether) {
  CurrencyManager& money = open(35);
  ShopButton_ShipCatch* b = catchButton();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Level(), 0);
  EXPECT_EQ(level(), "Lvl. 1");
  EXPECT_EQ(price(), "10");
  EXPECT_TRUE(buy()->interactable);

  // Taking the request also clears it. Anything left from loading is dropped here, so the one
  // found after the click belongs to the purchase.
  Purchase::TakeSaveRequest();
  buy()->click();
  EXPECT_EQ(b->Level(), 1);
  EXPECT_EQ(money.GetAmount(ItemType::Cash), 25);
  EXPECT_EQ(level(), "Lvl. 2");
  EXPECT_EQ(price(), "20");
  EXPECT_EQ(Prefs::getInt("ShipCatch_"), 1);
  EXPECT_TRUE(Purchase::TakeSaveRequest()) << "the purchase asks for the end-of-frame save";
  // The count is read just before the save, to show that level and balance reach the store in one
  // commit and not in two.
  const int commits = tw.prefs().commitCount();
  LevelLoad::CallSave(false);  // what the autosave does at the end of the frame
  EXPECT_EQ(tw.prefs().commitCount(), commits + 1);
  EXPECT_EQ(Prefs::getInt("Currency_Cash", -1), 25) << "the level goes with the balance it left";

  // Exactly the price: it goes through and leaves nothing.
  money.Spend(ItemType::Cash, 5, "");
  ASSERT_EQ(money.GetAmount(ItemType::Cash), 20);
  buy()->click();
  EXPECT_EQ(b->Level(), 2);
  EXPECT_EQ(money.GetAmount(ItemType::Cash), 0);
  EXPECT_TRUE(Purchase::TakeSaveRequest());
}

TEST_F(ShopTest, OneCashShortTheButtonIsOffAndAClickChangesNothing) {
  CurrencyManager& money = open(9);
  ShopButton_ShipCatch* b = catchButton();
  EXPECT_FALSE(buy()->interactable);
  Purchase::TakeSaveRequest();
  // The handler is called directly, past the disabled button, so it has to check the balance
  // itself.
  b->Buybtn_Click();  // even a click that gets through
  EXPECT_FALSE(Purchase::TakeSaveRequest()) << "nothing bought, nothing to save";
  EXPECT_EQ(b->Level(), 0);
  EXPECT_EQ(money.GetAmount(ItemType::Cash), 9);
  // The key must be absent altogether; reading it with a default of 0 could not tell an unsaved
  // level from a saved 0.
  EXPECT_FALSE(Prefs::hasKey("ShipCatch_"));
  money.Add(ItemType::Cash, 1);
  EXPECT_TRUE(buy()->interactable) << "a change of cash refreshes the button";
}

// Five levels have the indexes 0 to 4. A saved level outside them is clamped when loaded: 9
// becomes 4 and -3 becomes 0.
TEST_F(ShopTest, TheLastLevelShowsTheTickAndTakesNoMoney) {
  struct Case {
    const char* name;
    int saved;
    int expectLevel;
  } cases[] = {{"last level", 4, 4}, {"beyond the table (an older build)", 9, 4}, {"negative", -3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The level is stored before open(), since the button reads it while the scene starts up.
    Prefs::setInt("ShipCatch_", c.saved);
    open(1000);
    ShopButton_ShipCatch* b = catchButton();
    EXPECT_EQ(b->Level(), c.expectLevel);
    EXPECT_EQ(b->IsMaxed(), c.expectLevel == 4);
    EXPECT_EQ(maxedLook(), c.expectLevel == 4);
  }
  // Buying up to the last level: four prices, then nothing more is taken.
  Prefs::setInt("ShipCatch_", 0);
  CurrencyManager& money = open(1000);
  ShopButton_ShipCatch* b = catchButton();
  // Six clicks meet four prices: 10 + 20 + 30 + 40 leaves 900, and the last two clicks must change
  // nothing.
  for (int i = 0; i < 6; ++i) b->Buybtn_Click();
  EXPECT_EQ(b->Level(), 4);
  EXPECT_EQ(money.GetAmount(ItemType::Cash), 1000 - (10 + 20 + 30 + 40));
  EXPECT_TRUE(maxedLook());
  EXPECT_EQ(b->NextLevelCost(), 0);
}

TEST_F(ShopTest, TheWaitBesideAButtonsPriceGoesWithItsNextLevel) {
  // The rate is shared by the whole process, so it is cleared here and again at the end; an
  // earlier record would spoil the "no rate yet" step.
  EarningRate::reset();
  Prefs::setInt("ShipCatch_", 0);
  CurrencyManager& money = open(15);
  ShopButton_ShipCatch* b = catchButton();
  // The label is made a child of the button and is never told a price; after one step it has found
  // the button's next cost.
  SceneObject* o = tw->createObject("Pace", &b->object());
  Text* text = o->addComponent<Text>();
  PaceLabel* pace = o->addComponent<PaceLabel>();
  tw.step();
  EXPECT_EQ(pace->Price(), b->NextLevelCost());
  pace->Refresh();
  EXPECT_EQ(text->text, "now");  // 15 held, 10 asked
  b->Buybtn_Click();
  pace->Refresh();
  EXPECT_EQ(text->text, "") << "5 held, 20 asked, no rate yet";
  // The first purchase left 15 - 10 = 5, and the next level costs 20. The missing 15 at 1 a second
  // gives 15 s.
  EarningRate::record(60);  // a minute's worth: 1 a second
  pace->Refresh();
  EXPECT_EQ(text->text, "in 15 s");
  money.Add(ItemType::Cash, 1000);
  // The button is already at level 1, so three of these clicks buy (20 + 30 + 40) and the rest do
  // nothing. With 915 left, the empty text cannot come from a shortage.
  for (int i = 0; i < 6; ++i) b->Buybtn_Click();
  EXPECT_FALSE(pace->Price()) << "maxed: no price, no wait";
  pace->Refresh();
  EXPECT_EQ(text->text, "");
  EarningRate::reset();
}

TEST_F(ShopTest, EscClosesTheOpenShopAndIsUsedUpByIt) {
  auto keys = std::make_shared<QueuedInputSource>();
  tw->setInputSource(keys);
  open(1000);
  SceneObject* panel = at("HUD/PlayerShop");
  ASSERT_TRUE(panel->activeSelf());
  keys->key(Key::Escape, true);
  tw.step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(Input::keyPressed(Key::Escape)) << "used by the panel: the window does not also pause";
  // The key is released first, because only a fresh press counts as pressed. Both events are
  // queued for the same step.
  keys->key(Key::Escape, false);
  keys->key(Key::Escape, true);
  tw.step();
  EXPECT_TRUE(Input::keyPressed(Key::Escape)) << "no panel open: the press is left for the pause";
  tw->setInputSource(nullptr);
}

TEST_F(ShopTest, LevelsAndTheirValuesComeBackOnTheNextLoad) {
  // CurrentVIPTip is static and survives a scene load, so the test sets it by hand; otherwise a
  // value left in memory could pass for one restored from the prefs.
  ShopButton_VIPTip::CurrentVIPTip = 25;
  open(100);
  auto* tip = find<ShopButton_VIPTip>("HUD/PlayerShop/Vip/Tip");
  tip->Buybtn_Click();
  EXPECT_EQ(ShopButton_VIPTip::CurrentVIPTip, 40);
  catchButton()->Buybtn_Click();
  EXPECT_EQ(Prefs::getInt("World_1_VIPTip"), 1) << "the VIP levels are kept per world";

  ShopButton_VIPTip::CurrentVIPTip = 25;  // as a fresh process would start
  open(0);
  EXPECT_EQ(catchButton()->Level(), 1);
  EXPECT_EQ(find<ShopButton_VIPTip>("HUD/PlayerShop/Vip/Tip")->Level(), 1);
  EXPECT_EQ(ShopButton_VIPTip::CurrentVIPTip, 40) << "Init applies the saved level";

  // Another world has its own VIP level.
  LevelLoad::WorldKey = "World_2";
  open(0);
  EXPECT_EQ(find<ShopButton_VIPTip>("HUD/PlayerShop/Vip/Tip")->Level(), 0);
  // The catch level is stored under "ShipCatch_", with no world in the key, so changing WorldKey
  // does not affect it.
  EXPECT_EQ(catchButton()->Level(), 1) << "the others are shared";
}

// The fill is followed in frames of 1/60 s, with a full ring after one second. The steps stop just
// before and just after the ring is full, so their counts depend on each other.
TEST_F(ShopTest, TheStationFillsDrainsOpensAndEmptiesWhenThePanelCloses) {
  open(0, 0, /*showPanel=*/false);
  auto* st = find<ShopStation>("Station");
  auto* ring = find<WorldBar>("Station/Ring");
  SceneObject* panel = at("HUD/PlayerShop");
  BoxCollider* someone = tw->createObject("Someone")->addComponent<BoxCollider>();
  ASSERT_TRUE(st && ring && panel);

  st->TriggerEnter(*someone);
  tw.step(30, 1.0f / 60);  // half of OpenDuration 1
  EXPECT_NEAR(st->Fill(), 0.5f, 0.02f);
  EXPECT_NEAR(ring->fill, st->Fill(), 1e-6f);
  st->TriggerExit(*someone);
  tw.step(15, 1.0f / 60);
  EXPECT_NEAR(st->Fill(), 0.25f, 0.02f) << "leaving drains at the same rate";
  st->TriggerEnter(*someone);
  // From 0.25, 44 frames reach about 0.98 and two more about 1.02, so the panel opens between the
  // two checks. Starting again from 0, the fill would only be at 0.77.
  tw.step(44, 1.0f / 60);
  EXPECT_FALSE(panel->activeSelf());
  tw.step(2, 1.0f / 60);
  EXPECT_TRUE(panel->activeSelf()) << "continues from the drained fill, not from 0";
  EXPECT_EQ(ShopStation::TotalOpenNum, 1);
  EXPECT_EQ(Prefs::getInt("TotalShopOpenNum"), 1);
  // Another full second on the station must not count as a second opening.
  tw.step(60, 1.0f / 60);
  EXPECT_FLOAT_EQ(st->Fill(), 1) << "stays full while open";
  EXPECT_EQ(ShopStation::TotalOpenNum, 1);

  UIManager::Instance()->CloseUpgradeMenu(0);
  EXPECT_FLOAT_EQ(st->Fill(), 0);
  EXPECT_FALSE(panel->activeSelf());
  // Two seconds would fill the ring twice over, so a station that restarted by itself would show
  // here.
  tw.step(120, 1.0f / 60);
  EXPECT_FALSE(panel->activeSelf()) << "still standing on it: it has to be left and entered again";
  st->TriggerExit(*someone);
  st->TriggerEnter(*someone);
  // A fill from 0 needs 60 frames; two more allow for rounding.
  tw.step(62, 1.0f / 60);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Prefs::getInt("TotalShopOpenNum"), 2);
}

TEST_F(ShopTest, TabsShowFromTheirFishingLevelAndMarkWhatIsNew) {
  open(0, /*fishingLevel=*/2, /*showPanel=*/false);
  auto* p = find<ShopPanel>("HUD/PlayerShop");
  SceneObject* tab1 = at("HUD/PlayerShop/Tab1");
  EXPECT_TRUE(at("HUD/PlayerShop/Tab0")->activeSelf());
  EXPECT_FALSE(tab1->activeSelf()) << "level 2 < Minlevel 3";
  // CheckTabs is given the new level directly, so the tab appears at exactly 3 without the player
  // levelling up.
  p->CheckTabs(3);
  EXPECT_TRUE(tab1->activeSelf());

  UIManager::Instance()->OpenUpgradeMenu(0);
  EXPECT_TRUE(at("HUD/PlayerShop/Ship")->activeSelf());
  EXPECT_FALSE(at("HUD/PlayerShop/Vip")->activeSelf());
  EXPECT_TRUE(at("HUD/PlayerShop/Tab1/New")->activeSelf()) << "the other tab is new";
  EXPECT_FALSE(at("HUD/PlayerShop/Tab0/New")->activeSelf());
  p->SelectTab(1);
  EXPECT_TRUE(at("HUD/PlayerShop/Vip")->activeSelf());
  EXPECT_FALSE(at("HUD/PlayerShop/Ship")->activeSelf());
  EXPECT_FALSE(at("HUD/PlayerShop/Tab1/New")->activeSelf());
  // The selected tab keeps its full colour, while the other is dimmed to about half and its icon
  // shrunk to 0.75.
  EXPECT_EQ(find<Image>("HUD/PlayerShop/Tab1")->color.r, 1.0f);
  EXPECT_NEAR(find<Image>("HUD/PlayerShop/Tab0")->color.r, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(at("HUD/PlayerShop/Tab0/Icon")->localScale().x, 0.75f);
  UIManager::Instance()->CloseUpgradeMenu(0);
  UIManager::Instance()->OpenUpgradeMenu(0);
  EXPECT_EQ(p->Selected(), 1) << "reopens on the tab last looked at";
  // The mark does not remember what was ever seen: the first tab was on show at the first opening,
  // yet is marked again when the panel reopens on the second.
  EXPECT_TRUE(at("HUD/PlayerShop/Tab0/New")->activeSelf());
}

TEST_F(ShopTest, TheSceneCheckNamesTheFileThePathAndWhatWasExpected) {
  struct Case {
    const char* name;
    const char* fields;
    const char* expect;
  } cases[] = {
      {"Costs shorter than the values", R"("Costs": [0, 10], "TipLevels": [1, 2, 3])",
       "TipLevels has 3 values but Costs has 2"},
      {"values shorter than Costs", R"("Costs": [0, 10, 20], "TipLevels": [1])",
       "TipLevels has 1 values but Costs has 3"},
      {"no values at all", R"("Costs": [0, 10])", "TipLevels has 0 values"},
      {"empty Costs", R"("Costs": [], "TipLevels": [])", "Costs is empty"},
      {"a negative price", R"("Costs": [0, -5], "TipLevels": [1, 2])",
       "Costs/1: expected a whole number >= 0, got -5"},
      {"a negative tip", R"("Costs": [0, 5], "TipLevels": [1, -2])",
       "TipLevels/1: expected a whole number >= 0, got -2"},
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tp_shop_check";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / "01_bad.json";
    // The object "A" only fills index 0, so the expected path /objects/1/components/0 proves that
    // the check counts objects. The temporary stream closes at the end of the statement, so the
    // file is complete before checkFiles reads it.
    std::ofstream(file)
        << R"({ "objects": [ { "id": "A" }, { "id": "Tip", "components": [ { "type": "ShopButton_VIPTip", )"
        << c.fields << " } ] } ] }";
    const auto problems = checkFiles(tw.world(), {file});
    // Exactly one problem per file: empty Costs, for instance, must not also be reported as a
    // length mismatch. The assert also guards the problems[0] reads below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("01_bad.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("/objects/1/components/0"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tp::test
