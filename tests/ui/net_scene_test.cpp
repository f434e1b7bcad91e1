// Sunny Bay's golden net as a player meets it: once the turtle tank is paid its pay-to-unlock area
// shows by the shore; paying it brings the net storage and the net's upgrade station. On the next
// start the net catches up on the time the game was closed (up to the storage's free space, none
// for a clock set back); walking into the storage sells every golden fish into the wallet, and the
// net's panel raises the storage's capacity at once.

#include <string>

#include "core/item_type.h"
#include "core/level_load.h"
#include "economy/cash_area.h"
#include "economy/currency_manager.h"
#include "economy/economy_module.h"
#include "economy/fish_gatherer.h"
#include "economy/shop_button_values.h"
#include "economy/storage.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/time/wall_clock.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "shop_scene_fixture.h"

namespace tp {
namespace {

constexpr const char* kNetArea = "World_17b3e9c41-5a2d-4f8e-b6c0-1d9a8e2f4c73Cash";
constexpr const char* kNetStorage = "World_1c4a8f2d6-3e1b-4a97-8d5c-6f0b2e9a7d18";

class NetScene : public test::ShopSceneTest {
 protected:
  NetScene() {
    // the four tanks paid, fishing level 4
    for (const char* guid : {"a36eb410-666b-48d4-8c4e-1c779cdee887", "f0a2590f-04f1-4469-a470-407c0ee3a894",
                             "39cb7c5b-1712-4f7a-9f8f-bc74dfc9b606", "e17d19bc-df6c-445d-8bf7-614c3cbe4130"})
      Prefs::setInt(std::string("World_1") + guid + "Cash", 0);
    Prefs::setInt("player_Level_", 4);
    Prefs::setInt("World_1CashCheck", 0);
    LevelLoad::CurrentLevel = 1;  // as the level loader sets it for Sunny Bay
  }
  void start() { startScene(1); }
  Storage* storage() {
    SceneObject* o = tw->findObject("NetStorage");
    return o ? o->getComponent<Storage>() : nullptr;
  }
  Money cash() { return CurrencyManager::Instance()->GetAmount(ItemType::Cash); }
  /// The net bought, `golden` fish in its storage, its last save `ago` seconds before now.
  void boughtNet(int golden, double ago) {
    Prefs::setInt(kNetArea, 0);
    Prefs::setString(kNetStorage, golden > 0
                                      ? R"({"m_keys":[36],"m_values":[)" + std::to_string(golden) + "]}"
                                      : R"({"m_keys":[],"m_values":[]})");
    Prefs::setString("World_1GatheredFish", WallClock::localNow().plusSeconds(-ago).toText());
  }
};

TEST_F(NetScene, TheTurtleTankShowsTheNetsAreaAndPayingItBringsTheNetAndItsStation) {
  Prefs::setInt("Currency_Cash", 1500);
  start();
  SceneObject* area = tw->findObject("Area_Net");
  ASSERT_NE(area, nullptr) << "the turtle tank shows the net's area";
  EXPECT_EQ(tw->findObject("NetStorage"), nullptr) << "the net waits for its area";
  EXPECT_EQ(tw->findObject("NetStation"), nullptr);
  EXPECT_EQ(area->find("Title/Text")->getComponent<Text>()->text, "GOLDEN NET");

  PlayerController* player = PlayerController::Instance();
  player->object().setPosition(area->position() + Vec3(0, 0.1f, 0));
  tw.step(2, 1.0f / 60);
  player->OnDeplete()(player, true);  // what the controller announces when the player stands still
  for (int i = 0; i < 60 * 30 && !tw->findObject("NetStorage"); ++i) tw.step(1, 1.0f / 60);
  ASSERT_NE(storage(), nullptr) << "paid, the net storage shows; left "
                                << area->getComponent<CashArea>()->GetCalculateAmount() << ", cash " << cash()
                                << ", area active " << area->activeInHierarchy();
  tw.step(2, 1.0f / 60);  // its first frame
  EXPECT_EQ(cash(), 300);
  EXPECT_NE(tw->findObject("NetStation"), nullptr) << "and the net's upgrade station";
  EXPECT_EQ(storage()->Capacity(), 10) << "the net storage's first capacity";

  // a locked net never wrote its date; an unlocked one does on every save, with its content
  EXPECT_FALSE(Prefs::hasKey("World_1GatheredFish"));
  LevelLoad::OnSaveData();
  EXPECT_EQ(Prefs::getString("World_1GatheredFish"), WallClock::localNow().toText());
  EXPECT_EQ(Prefs::getString(kNetStorage), R"({"m_keys":[],"m_values":[]})");
}

TEST_F(NetScene, TheNextStartCatchesUpOnTheTimeClosedUpToTheFreeSpaceAndNoneForAClockSetBack) {
  // 30 golden fish an hour at the first net speed, 10 places at the first storage capacity
  struct Case {
    double ago;
    int held, after;
  } cases[] = {
      {10 * 60, 2, 7},    // ten minutes: five fish
      {3 * 3600, 2, 10},  // three hours: ninety owed, eight places free
      {-3 * 3600, 2, 2},  // the clock was set back: none, nothing taken
      {59, 0, 0},         // not a whole fish yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ago << " s ago, " << c.held << " held");
    boughtNet(c.held, c.ago);
    start();
    ASSERT_NE(storage(), nullptr);
    EXPECT_EQ(storage()->CountOf(ItemType::GoldenFish), c.after);
    EXPECT_EQ(static_cast<int>(storage()->CurrentFishs.size()), c.after) << "each one swims in the tank";
    EXPECT_EQ(storage()->textPanel->text()->text,
              c.after < 10 ? std::to_string(c.after) + "/10" : std::string("Filled!"));
  }
}

TEST_F(NetScene, WalkingIntoTheStorageSellsEveryGoldenFishEvenWithAFullBag) {
  Prefs::setInt("World_1Player_Storage_Turtle", 5);  // a full bag
  Prefs::setInt("Currency_Cash", 0);
  boughtNet(6, 0);
  start();
  ASSERT_NE(storage(), nullptr);
  ASSERT_EQ(storage()->FishCount(), 6);
  const Money before = cash();
  PlayerController* player = PlayerController::Instance();
  player->object().setPosition(storage()->Zone->object().position() + Vec3(0, 0.1f, 0));
  tw.step(60 * 5, 1.0f / 60);
  EXPECT_EQ(storage()->FishCount(), 0);
  EXPECT_EQ(cash(), before + 6 * 100) << "worth 90 + 10 x world 1 each";
  EXPECT_EQ(player->ItemCount(ItemType::Turtle), 5) << "the bag keeps its fish";
  LevelLoad::OnSaveData();
  EXPECT_EQ(Prefs::getString(kNetStorage), R"({"m_keys":[],"m_values":[]})");
}

TEST_F(NetScene, TheNetsPanelRaisesTheStorageCapacityAtOnceAndForGood) {
  Prefs::setInt("Currency_Cash", 350);
  boughtNet(10, 0);
  start();
  ASSERT_NE(storage(), nullptr);
  ASSERT_TRUE(storage()->IsFilled());
  SceneObject* station = tw->findObject("NetStation");
  ASSERT_NE(station, nullptr);
  PlayerController::Instance()->object().setPosition(station->position() + Vec3(0, 0.1f, 0));
  SceneObject* panel = at("HUD/NetShop");
  for (int i = 0; i < 180 && !panel->activeSelf(); ++i) tw.step(1, 1.0f / 60);
  ASSERT_TRUE(panel->activeSelf()) << "the ring filled and opened the net's panel";
  tw.step(30, 1.0f / 60);  // the opening clip
  const std::string row = "HUD/NetShop/Window/Page0/NetStorage";
  EXPECT_EQ(at(row + "/Buttons/Buy/Price")->getComponent<Text>()->text, "300");
  tap(centre(row + "/Buttons/Buy"));
  EXPECT_EQ(cash(), 50);
  EXPECT_EQ(storage()->Capacity(), 15);
  EXPECT_EQ(storage()->textPanel->text()->text, "10/15");
  tap(centre("HUD/NetShop/Window/Close"));
  tw.step(30, 1.0f / 60);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Prefs::getInt("NetStorageCap_"), 1);

  ASSERT_TRUE(tw->loadSceneNow(1));
  tw.step(10, 1.0f / 60);
  ASSERT_NE(storage(), nullptr);
  EXPECT_EQ(storage()->Capacity(), 15);
}

}  // namespace
}  // namespace tp
