// Sunny Bay's hired fisher as a player meets it: once the fourth tank is paid, the worker's
// pay-to-unlock area shows beside the upgrade station; paying it shows the worker's station, its
// storage by the shore and the fishers' upgrade station. The worker walks to the sea, catches and
// carries its load to the storage while the player stands still; a full storage puts it to sleep
// until the player walks in and takes the fish; the fishers' panel raises its capacity at once.

#include <fmt/format.h>

#include <string>

#include "core/item_type.h"
#include "economy/cash_area.h"
#include "economy/currency_manager.h"
#include "economy/shop_button_values.h"
#include "economy/storage.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "staff/ai_task.h"
#include "staff/worker.h"
#include "staff/worker_data.h"
#include "staff_fixture.h"
#include "ui/ui_manager.h"

namespace tp {
namespace {

constexpr const char* kWorkerArea = "World_15b8e2f64-1c3a-4d7e-9f20-6a4b3c8d1e57Cash";

class SunnyBayWorker : public test::StaffTest {
 protected:
  SunnyBayWorker() {
    tw->setInputSource(input);
    for (const char* guid : {"a36eb410-666b-48d4-8c4e-1c779cdee887", "f0a2590f-04f1-4469-a470-407c0ee3a894",
                             "39cb7c5b-1712-4f7a-9f8f-bc74dfc9b606", "e17d19bc-df6c-445d-8bf7-614c3cbe4130"})
      Prefs::setInt(fmt::format("World_1{}Cash", guid), 0);
    Prefs::setInt("player_Level_", 4);
    Prefs::setInt("World_1CashCheck", 0);
    // As a player who has bought the four tanks stands in the tutorial: every step up to the road
    // exit's done (the road exit's own waits for the overworld's door).
    Prefs::setInt("World_1StepKey", 6);
  }
  void start(int cash) {
    Prefs::setInt("Currency_Cash", cash);
    ASSERT_TRUE(tw->loadSceneNow(1));
    tw.step(2);
    tap(Vec2(270, 480));  // the start menu
    tw.step(10);
    player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
  }
  void tap(Vec2 where) {
    input->down(where);
    tw.step(1);
    input->up();
    tw.step(1);
  }
  Vec2 centre(std::string_view path) {
    return at(path)->getComponent<RectTransform>()->screenRect().center();
  }
  /// The player stands still at `where` (no touch: it stays there).
  void standAt(const Vec3& where) { player->object().setPosition(where + Vec3(0, 0.1f, 0)); }
  Worker* worker() {
    SceneObject* o = at("Staff/WorkerStation/Crew/Worker");
    return o && o->activeInHierarchy() ? o->getComponent<Worker>() : nullptr;
  }
  Storage* storage() { return at("Staff/WorkerStorage")->getComponent<Storage>(); }
  std::string task() {
    const AITask* t = worker() ? worker()->CurrentTask() : nullptr;
    return t ? std::string(t->typeName()) : "none";
  }

  std::shared_ptr<QueuedInputSource> input = std::make_shared<QueuedInputSource>();
  PlayerController* player = nullptr;
};

TEST_F(SunnyBayWorker, PayingTheAreaHiresAFisherWhoFillsItsStorageWhileThePlayerStandsStill) {
  start(1600);
  SceneObject* area = at("Staff/Area_Worker");
  ASSERT_TRUE(area->activeInHierarchy()) << "the fourth tank shows the worker's area";
  EXPECT_FALSE(at("Staff/WorkerStation")->activeInHierarchy());
  EXPECT_FALSE(at("Staff/WorkerStorage")->activeInHierarchy());
  EXPECT_EQ(area->getComponent<CashArea>()->GetCalculateAmount(), 1500) << "its price, from the scene";

  standAt(area->position());
  tw.step(5);
  tap(Vec2(270, 300));  // a touch that ends with the player standing still: the area takes cash
  ASSERT_TRUE(runUntil(30, [&] { return Prefs::getInt(kWorkerArea, -1) == 0; })) << "the player paid it";
  EXPECT_EQ(CurrencyManager::Instance()->GetAmount(ItemType::Cash), 100);
  EXPECT_TRUE(at("Staff/WorkerStation")->activeInHierarchy());
  EXPECT_TRUE(at("Staff/WorkerStorage")->activeInHierarchy()) << "its storage by the shore";
  EXPECT_TRUE(at("Staff/WorkerUpgrades")->activeInHierarchy()) << "and the fishers' upgrades";
  ASSERT_TRUE(runUntil(2, [&] { return worker() != nullptr; })) << "a second later the worker shows";

  // the player walks off the area and stands still on the promenade from now on
  standAt(Vec3(0, 0, -20));
  const Vec3 still = player->object().position();
  ASSERT_TRUE(runUntil(120, [&] { return storage()->FishCount() >= worker()->InventoryCapacity; }))
      << "the worker fished a load and brought it in (task now " << task() << ")";
  EXPECT_LT(glm::distance(player->object().position(), still), 0.2f) << "without the player";
  EXPECT_EQ(at("Staff/WorkerStorage/Label/Count")->getComponent<Text>()->text,
            fmt::format("{}/{}", storage()->FishCount(), storage()->Capacity()));
}

TEST_F(SunnyBayWorker, AFullStoragePutsTheWorkerToSleepUntilThePlayerTakesTheFish) {
  Prefs::setInt(kWorkerArea, 0);
  start(0);
  ASSERT_NE(worker(), nullptr) << "hired in an earlier session: there at once";
  standAt(Vec3(0, 0, -20));
  ASSERT_TRUE(runUntil(400, [&] { return task() == "AITask_Nap"; })) << "the storage filled";
  EXPECT_TRUE(storage()->IsFilled());
  const Vec3 asleep = worker()->object().position();
  tw.step(120);
  EXPECT_LT(glm::distance(worker()->object().position(), asleep), 0.05f) << "it sleeps where it stands";

  const int held = storage()->FishCount();
  standAt(storage()->object().position() + Vec3(0, 0, 1.6f));  // into the storage's zone
  ASSERT_TRUE(runUntil(5, [&] { return storage()->FishCount() < held; })) << "the storage hands over fish";
  EXPECT_GT(player->FishCount(), 0);
  ASSERT_TRUE(runUntil(2, [&] { return task() != "AITask_Nap"; })) << "room in the storage wakes it";
}

TEST_F(SunnyBayWorker, TheFishersPanelRaisesTheWorkersCapacityAndSpeedAtOnce) {
  Prefs::setInt(kWorkerArea, 0);
  start(2000);
  Worker* w = worker();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->InventoryCapacity, 3) << "level 0 of the worker bag";
  const int storageMax = storage()->Capacity();
  EXPECT_EQ(storageMax, 10);

  standAt(at("Staff/WorkerUpgrades")->position());
  SceneObject* panel = at("HUD/WorkerShop");
  ASSERT_TRUE(runUntil(3, [&] { return panel->activeSelf(); }))
      << "the ring filled and opened the fishers' panel";
  tw.step(30);  // the opening clip
  constexpr const char* kRows = "HUD/WorkerShop/Window/Page0/";
  EXPECT_EQ(at(fmt::format("{}Capacity/Buttons/Buy/Price", kRows))->getComponent<Text>()->text, "400");
  tap(centre(fmt::format("{}Capacity/Buttons/Buy", kRows)));
  EXPECT_EQ(w->InventoryCapacity, 4) << "the hired worker carries more at once";
  tap(centre(fmt::format("{}Speed/Buttons/Buy", kRows)));
  EXPECT_FLOAT_EQ(w->Char()->MoveSpeed_, 4.5f);
  tap(centre(fmt::format("{}Storage/Buttons/Buy", kRows)));
  EXPECT_EQ(storage()->Capacity(), 15);
  EXPECT_EQ(CurrencyManager::Instance()->GetAmount(ItemType::Cash), 2000 - 400 - 500 - 300);
  tap(centre("HUD/WorkerShop/Window/Close"));
  tw.step(30);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Prefs::getInt("WorkerCapcity_"), 1);
  EXPECT_EQ(Prefs::getInt("WorkerSpeed"), 1);
  EXPECT_EQ(Prefs::getInt("WorkerStorageCap_"), 1);

  ASSERT_TRUE(tw->loadSceneNow(1));  // the next start
  tw.step(10);
  ASSERT_NE(worker(), nullptr);
  EXPECT_EQ(worker()->InventoryCapacity, 4);
  EXPECT_EQ(storage()->Capacity(), 15);
}

}  // namespace
}  // namespace tp
