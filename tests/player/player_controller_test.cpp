// The player controller: the fishing level (one global key, announced on every rise and at start),
// the carried load saved per world and restored on return, the "full" sign and HUD text, the
// draining request on touches, and the frenzy's fixed, doubled capacity.

#include <gtest/gtest.h>

#include <limits>

#include "core/core_module.h"
#include "core/level_load.h"
#include "items/carrier_pack.h"
#include "items/item.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/type_registry.h"
#include "platform/time/time.h"
#include "player/player_controller.h"
#include "services/memory_analytics.h"
#include "services/services.h"
#include "support/test_world.h"
#include "ui/animation_player.h"
#include "ui/game_ui_module.h"

namespace tp::test {
namespace {

// Each test runs a PlayerController in a small test world and checks it through its fields, its
// events and the stored prefs. spawn() builds the player, hooks recorders to three of its events
// and steps once so that its start code runs. leave() sends the save broadcast and then destroys
// the player, while the world and its prefs live on. A leave() followed by another spawn()
// therefore plays a trip between worlds, with LevelLoad::WorldKey changed between the two calls to
// choose the destination.
class PlayerControllerTest : public ::testing::Test {
 protected:
  // The world member tw is built before this body runs, so the types are registered after the
  // world exists but before a test can call spawn().
  PlayerControllerTest() {
    resetCoreForNewRun();
    registerCoreTypes(TypeRegistry::global());
    registerGameUiTypes(TypeRegistry::global());
    registerPlayerControllerTypes(TypeRegistry::global());
  }
  // Runs before tw is destroyed, so services and core state are reset while the world still
  // stands. Services are global, so an analytics recorder installed by one test would otherwise
  // still be there for the next.
  ~PlayerControllerTest() override {
    Services::reset();
    resetCoreForNewRun();
  }

  /// A player as a world scene has it: the controller, a hold pack and a hidden "full" sign.
  PlayerController* spawn() {
    SceneObject* o = tw->createObject("Player");
    SceneObject* sign = tw->createObject("Maxed", o);
    sign->setActive(false);
    auto* p = o->addComponent<PlayerController>();
    p->Maxed_obj = sign->addComponent<AnimationPlayer>();
    // Both pack fields point to the same hold, so the current pack is the back pack from the
    // start.
    p->CurrentPack = p->Back_Pack = tw->createObject("Hold", o)->addComponent<CarrierPack_Ship>();
    p->CatchCol = tw->createObject("CatchZone", o);
    // Cleared before the listeners are added and the world steps, so both lists hold only what
    // this player announces, beginning with its start. The catches counter is not cleared and runs
    // on through the whole test.
    levels.clear();
    updates.clear();
    p->OnFishingLevelIncrease.add(this, [this](int l) { levels.push_back(l); });
    p->OnInventoryUpdate.add(this, [this](ItemType t, int n) { updates.emplace_back(t, n); });
    p->OnCatch.add(this, [this](ItemType) { ++catches; });
    tw.step();  // onStart
    return p;
  }
  // The broadcast must come before destroy(), since the player has to be alive to write its load.
  // Change WorldKey only after this call, because the load is stored under keys that begin with
  // the current world's key.
  void leave(PlayerController* p) {
    LevelLoad::CallSave(true);
    p->object().destroy();
    tw.step();
  }

  TestWorld tw{TP_ASSETS_DIR};  // the game's item table tells the legendary kinds
  std::vector<int> levels;
  std::vector<std::pair<ItemType, int>> updates;
  int catches = 0;
};

TEST_F(PlayerControllerTest, TheFishingLevelIsOneGlobalKeyAnnouncedOnEveryRiseAndAtStart) {
  PlayerController* p = spawn();
  EXPECT_EQ(PlayerController::Instance(), p);
  EXPECT_TRUE(levels.empty()) << "level 0 is not announced at start";
  p->IncreaseFishingLevel(1);
  p->IncreaseFishingLevel(2);
  // The event carries the new level, not the amount added: 0 + 1 gives 1, then 1 + 2 gives 3.
  EXPECT_EQ(levels, (std::vector<int>{1, 3}));
  EXPECT_EQ(tw.prefs().getInt("player_Level_", -1), 3) << "written at once, no save broadcast needed";

  leave(p);
  LevelLoad::WorldKey = "World_7";  // another world: the level is global
  p = spawn();
  EXPECT_EQ(p->FishingLevel, 3);
  EXPECT_EQ(levels, (std::vector<int>{3})) << "the saved level is announced to listeners at start";
}

// A saved level outside 0..MaxFishingLevel (damaged or hand-edited) is held in range at start, and a
// rise never passes the top, so nothing that adds to the level can wrap.
TEST_F(PlayerControllerTest, ASavedLevelOutOfRangeIsHeldInRange) {
  struct Case {
    int saved;
    int level;
  };
  const Case cases[] = {{std::numeric_limits<int>::max(), PlayerController::MaxFishingLevel},
                        {-5, 0},
                        {PlayerController::MaxFishingLevel, PlayerController::MaxFishingLevel},
                        {12, 12}};
  for (const Case& c : cases) {
    // Written before spawn() because the level is read at start. This also replaces what the
    // previous case left under the key.
    tw.prefs().setInt("player_Level_", c.saved);
    PlayerController* p = spawn();
    EXPECT_EQ(p->FishingLevel, c.level) << c.saved;
    // The largest possible step: from the saved 12, a plain 12 + max would overflow int, so the
    // rise has to be limited without forming that sum.
    p->IncreaseFishingLevel(std::numeric_limits<int>::max());
    EXPECT_EQ(p->FishingLevel, PlayerController::MaxFishingLevel) << c.saved;
    leave(p);
  }
}

// The sea's legendary kind (world 1's dolphin) is reported when the player picks it up; an
// ordinary kind is not.
TEST_F(PlayerControllerTest, PickingALegendaryKindIsReported) {
  auto analytics = std::make_shared<MemoryAnalytics>();
  Services::useAnalytics(analytics);
  PlayerController* p = spawn();
  p->SetPlayerCapcity(10);
  for (ItemType kind : {ItemType::ClownFish, ItemType::Dolphin}) {
    auto* item = tw->createObject("Catch")->addComponent<Item>();
    item->Type = kind;
    p->PickItem(item);
  }
  std::vector<std::string> names;
  for (const auto& e : analytics->Events()) names.push_back(e.name);
  // Compares the whole list, so an event for the ClownFish, or a second one for the Dolphin, would
  // fail as well.
  EXPECT_EQ(names, std::vector<std::string>{"Catch_Rare_Fish:Dolphin"});
}

TEST_F(PlayerControllerTest, TheLoadIsSavedPerWorldAndComesBackOnReturn) {
  LevelLoad::WorldKey = "World_2";
  PlayerController* p = spawn();
  p->AddToInventory(ItemType::ClownFish, 2);
  p->AddToInventory(ItemType::Koi, 1);
  // Brings Koi back to 0 while leaving it a known kind, which sets up the check that a zero count
  // is still written.
  p->AddToInventory(ItemType::Koi, -1);
  leave(p);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(tw.prefs().getInt("World_2Player_Storage_ClownFish", -1), 2);
  EXPECT_EQ(tw.prefs().getInt("World_2Player_Storage_Koi", -1), 0) << "a kind at 0 is written too";

  LevelLoad::WorldKey = "World_7";
  p = spawn();
  EXPECT_EQ(p->InventoryItems, 0) << "the overworld has its own (empty) load";
  leave(p);

  LevelLoad::WorldKey = "World_2";
  p = spawn();
  EXPECT_EQ(p->ItemCount(ItemType::ClownFish), 2);
  EXPECT_FALSE(p->HasItemType(ItemType::Koi)) << "kinds saved at 0 are not restored";
  EXPECT_EQ(p->InventoryCapacity, PlayerController::StartCapacity);
  EXPECT_EQ(updates, (std::vector<std::pair<ItemType, int>>{{ItemType::ClownFish, 2}}));
  // The counter has run since the first spawn, so this also shows that the AddToInventory calls
  // above raised no OnCatch.
  EXPECT_EQ(catches, 0) << "a restored load is no catch";
}

struct LoadCase {
  int capacity, load;
  const char* text;
  bool signShown;
};

class LoadText : public PlayerControllerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadText, HudCounterAndFullSign) {
  PlayerController* p = spawn();
  p->SetPlayerCapcity(GetParam().capacity);
  p->AddToInventory(ItemType::Cod, GetParam().load);
  EXPECT_EQ(p->LoadText(), GetParam().text);
  EXPECT_EQ(p->Maxed_obj->IsActive(), GetParam().signShown);
}

// The text turns from a count to the word at load >= capacity: 4 of 5 still shows numbers, 5 of 5
// does not. The 4 of 3 row shows that AddToInventory takes a load beyond the capacity and that the
// sign copes with it.
INSTANTIATE_TEST_SUITE_P(Table, LoadText,
                         ::testing::Values(LoadCase{5, 0, "0/5", false}, LoadCase{5, 4, "4/5", false},
                                           LoadCase{5, 5, "Maxed!", true}, LoadCase{3, 4, "Maxed!", true}));

TEST_F(PlayerControllerTest, TheFullSignLeavesTheFullStateAndFlashesAtMostOncePerSecond) {
  PlayerController* p = spawn();
  p->SetPlayerCapcity(1);
  p->AddToInventory(ItemType::Cod, 1);
  EXPECT_TRUE(p->Maxed_obj->IsActive());
  // Filling the hold stamps PreNotifTime, so the wait before the first flash counts from the load
  // change.
  const float changedAt = p->PreNotifTime;
  tw.step(60);  // 1 s after the change: still within 1.5 s
  p->MaxPickup();
  EXPECT_EQ(p->PreNotifTime, changedAt);
  // Now 100 frames after the change, past the 1.5 s, so the next MaxPickup flashes and stamps the
  // current time.
  tw.step(40);
  p->MaxPickup();
  EXPECT_NEAR(p->PreNotifTime, static_cast<float>(Time::time), 1e-4) << "flashed";
  const float flashedAt = p->PreNotifTime;
  tw.step(30);
  p->MaxPickup();
  EXPECT_EQ(p->PreNotifTime, flashedAt) << "not twice within a second";
  // Dropping below capacity hides the sign within the call; no step is needed.
  p->AddToInventory(ItemType::Cod, -1);
  EXPECT_FALSE(p->Maxed_obj->IsActive());
}

TEST_F(PlayerControllerTest, TouchesAskTheDrainingBuildingToStopAndStart) {
  PlayerController* p = spawn();
  std::vector<bool> asks;
  IItemContainer* from = nullptr;
  p->OnDeplete().add(this, [&](IItemContainer* c, bool go) {
    from = c;
    asks.push_back(go);
  });
  p->OnTouch(true);
  p->OnTouch(false);
  // The flag is inverted on the way: a touch beginning (true) asks the building to stop (false),
  // and a touch ending asks it to go on.
  EXPECT_EQ(asks, (std::vector<bool>{false, true}));
  // The cast gives the player's address as an IItemContainer, the form in which the event passes
  // it.
  EXPECT_EQ(from, static_cast<IItemContainer*>(p));
}

TEST_F(PlayerControllerTest, FrenzyDoublesAndFixesTheCapacityUntilItEnds) {
  PlayerController* p = spawn();
  p->SetPlayerCapcity(8);
  p->FrenzyMode(true);
  // A repeated start must change nothing: 8 becomes 16, not 32, and the capacity to return to
  // stays 8.
  p->FrenzyMode(true);
  EXPECT_EQ(p->InventoryCapacity, 16) << "doubled once";
  EXPECT_EQ(p->MaxHookedFishes, 3);
  EXPECT_EQ(p->CatchCol->localScale(), Vec3(7));
  p->SetPlayerCapcity(10);  // an upgrade bought during the frenzy
  EXPECT_EQ(p->InventoryCapacity, 16);
  p->FrenzyMode(false);
  EXPECT_EQ(p->InventoryCapacity, 8) << "the capacity from before (no shop panel re-applies one here)";
  EXPECT_EQ(p->MaxHookedFishes, 1);
  EXPECT_EQ(p->CatchCol->localScale(), Vec3(5));
  // With the frenzy over, setting the capacity takes effect directly again, without doubling.
  p->SetPlayerCapcity(10);
  EXPECT_EQ(p->InventoryCapacity, 10);
}

}  // namespace
}  // namespace tp::test
