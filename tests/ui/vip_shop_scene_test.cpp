// Coral Reef's VIP station as a player meets it: it comes with the flower-horn tank, beside the
// player's upgrade station; standing on it opens the VIP panel; a tap on a price buys a level of
// the VIP visits or the VIP tip, which the buyers' tip takes at once; the levels are Coral Reef's
// own (saved under its world key) and there again on the next start.

#include <string>

#include "core/item_type.h"
#include "core/level_load.h"
#include "economy/currency_manager.h"
#include "economy/economy_module.h"
#include "economy/shop_button_values.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "shop_scene_fixture.h"

namespace tp {
namespace {

constexpr const char* kButterflyArea = "World_2d95bafc8-f2a4-427b-9cf4-bb99f4bea973Cash";
constexpr const char* kFlowerHornArea = "World_25c6e4337-15ba-4bdd-9772-19d30e7a269fCash";
constexpr const char* kTip = "HUD/VIPShop/Window/Page0/VIPTip";
constexpr const char* kVisits = "HUD/VIPShop/Window/Page0/VIPChance";

class VipShopScene : public test::ShopSceneTest {
 protected:
  VipShopScene() {
    LevelLoad::CurrentLevel = 2;
    LevelLoad::WorldKey = "World_2";
    Prefs::setInt("player_Level_", 6);
    Prefs::setInt("Currency_Cash", 1000);
    Prefs::setInt("World_2CashCheck", 0);  // no first-visit top-up
    Prefs::setInt(kButterflyArea, 0);
  }
  void start() { startScene(2); }
  std::string price(const std::string& button) {
    return at(button + "/Buttons/Buy/Price")->getComponent<Text>()->text;
  }
  int cash() { return CurrencyManager::Instance()->GetAmount(ItemType::Cash); }
};

TEST_F(VipShopScene, TheFlowerHornTankBringsTheStationWhosePanelRaisesTheTipForThisWorld) {
  start();
  SceneObject* station = at("Tanks/VIPStation");
  ASSERT_NE(station, nullptr);
  EXPECT_FALSE(station->activeInHierarchy()) << "one tank: no VIP station yet";

  Prefs::setInt(kFlowerHornArea, 0);
  start();
  station = at("Tanks/VIPStation");
  ASSERT_TRUE(station && station->activeInHierarchy()) << "the flower-horn tank shows it";
  PlayerController* player = PlayerController::Instance();
  ASSERT_NE(player, nullptr);
  player->object().setPosition(station->position() + Vec3(0, 0.1f, 0));
  SceneObject* panel = at("HUD/VIPShop");
  for (int i = 0; i < 180 && !panel->activeSelf(); ++i) tw.step(1, 1.0f / 60);
  ASSERT_TRUE(panel->activeSelf()) << "the ring filled and opened the VIP panel";
  EXPECT_FALSE(at("HUD/PlayerShop")->activeSelf()) << "not the player's panel";
  EXPECT_FALSE(PlayerController::Char->CanMove) << "the panel holds the player";
  tw.step(30, 1.0f / 60);  // the opening clip

  EXPECT_EQ(ShopButton_VIPTip::CurrentVIPTip, 25);
  EXPECT_EQ(price(kTip), "500");
  EXPECT_EQ(price(kVisits), "600");
  tap(centre(std::string(kTip) + "/Buttons/Buy"));
  EXPECT_EQ(ShopButton_VIPTip::CurrentVIPTip, 35) << "a VIP's next tip is the new level's";
  EXPECT_EQ(cash(), 500);
  EXPECT_EQ(Prefs::getInt("World_2_VIPTip"), 1) << "saved under Coral Reef's key";
  EXPECT_FALSE(Prefs::hasKey("World_1_VIPTip"));
  EXPECT_FALSE(at(std::string(kVisits) + "/Buttons/Buy")->getComponent<Button>()->interactable)
      << "500 cash does not buy the 600 of the visits";
  tap(centre(std::string(kVisits) + "/Buttons/Buy"));
  EXPECT_EQ(cash(), 500) << "a tap on a price the player cannot pay changes nothing";
  EXPECT_EQ(Prefs::getInt("World_2_VIPChance_", 0), 0);

  tap(centre("HUD/VIPShop/Window/Close"));
  tw.step(30, 1.0f / 60);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(PlayerController::Char->CanMove);

  // the next start: the level is back and so is its tip
  ShopButton_VIPTip::CurrentVIPTip = 25;
  start();
  EXPECT_EQ(at(kTip)->getComponent<ShopButton_VIPTip>()->Level(), 1);
  EXPECT_EQ(ShopButton_VIPTip::CurrentVIPTip, 35);
  EXPECT_EQ(price(kTip), "1,200");
}

}  // namespace
}  // namespace tp
