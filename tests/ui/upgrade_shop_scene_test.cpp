// Sunny Bay's upgrade shop as a player meets it: once the sea-horse tank is paid the station shows
// beside the promenade; standing on it opens the player's panel (the dive tab waits for fishing
// level 3) and holds the player; a tap on the bag-size price buys a level for its price, which
// the player's capacity takes at once; the panel closes with its button and the levels are there
// again on the next start.

#include <string>

#include "core/item_type.h"
#include "economy/currency_manager.h"
#include "economy/economy_module.h"
#include "economy/shop_button_player.h"
#include "economy/shop_panel.h"
#include "economy/shop_station.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "shop_scene_fixture.h"
#include "ui/ui_manager.h"

namespace tp {
namespace {

class UpgradeShopScene : public test::ShopSceneTest {
 protected:
  UpgradeShopScene() {
    // the clown-fish and sea-horse areas paid, fishing level 2, 100 cash
    Prefs::setInt("World_1a36eb410-666b-48d4-8c4e-1c779cdee887Cash", 0);
    Prefs::setInt("World_1f0a2590f-04f1-4469-a470-407c0ee3a894Cash", 0);
    Prefs::setInt("player_Level_", 2);
    Prefs::setInt("Currency_Cash", 100);
    Prefs::setInt("World_1CashCheck", 0);
  }
  void start() { startScene(1); }
};

constexpr const char* kCapacity = "HUD/PlayerShop/Window/Page0/Capacity";

TEST_F(UpgradeShopScene, StandOnTheStationTapThePriceAndTheBagGrowsForGood) {
  start();
  SceneObject* station = tw->findObject("UpgradeStation");
  ASSERT_NE(station, nullptr) << "the sea-horse tank shows the station";
  PlayerController* player = PlayerController::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->FishCapacity(), 5);

  player->object().setPosition(station->position() + Vec3(0, 0.1f, 0));
  SceneObject* panel = at("HUD/PlayerShop");
  for (int i = 0; i < 180 && !panel->activeSelf(); ++i) tw.step(1, 1.0f / 60);
  ASSERT_TRUE(panel->activeSelf()) << "the ring filled and opened the panel";
  EXPECT_FALSE(PlayerController::Char->CanMove) << "the panel holds the player";
  EXPECT_FALSE(at("HUD/PlayerShop/Window/Tabs/Tab1")->activeSelf()) << "dives wait for fishing level 3";
  tw.step(30, 1.0f / 60);  // the opening clip

  EXPECT_EQ(at(std::string(kCapacity) + "/Buttons/Buy/Price")->getComponent<Text>()->text, "60");
  tap(centre(std::string(kCapacity) + "/Buttons/Buy"));
  auto* cap = at(kCapacity)->getComponent<ShopButton_Capacity>();
  EXPECT_EQ(cap->Level(), 1);
  EXPECT_EQ(player->FishCapacity(), 7);
  EXPECT_EQ(CurrencyManager::Instance()->GetAmount(ItemType::Cash), 40);
  EXPECT_FALSE(at(std::string(kCapacity) + "/Buttons/Buy")->getComponent<Button>()->interactable)
      << "40 cash does not buy the 150 of the next level";
  tap(centre(std::string(kCapacity) + "/Buttons/Buy"));
  EXPECT_EQ(cap->Level(), 1) << "a tap on a price the player cannot pay changes nothing";
  EXPECT_EQ(CurrencyManager::Instance()->GetAmount(ItemType::Cash), 40);

  tap(centre("HUD/PlayerShop/Window/Close"));
  tw.step(30, 1.0f / 60);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(PlayerController::Char->CanMove);
  EXPECT_EQ(Prefs::getInt("PlayerCapacity_"), 1);
  EXPECT_EQ(Prefs::getInt("TotalShopOpenNum"), 1);

  // the next start
  ASSERT_TRUE(tw->loadSceneNow(1));
  tw.step(10, 1.0f / 60);
  EXPECT_EQ(at(kCapacity)->getComponent<ShopButton_Capacity>()->Level(), 1);
  EXPECT_EQ(PlayerController::Instance()->FishCapacity(), 7);
}

}  // namespace
}  // namespace tp
