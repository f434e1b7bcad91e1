// A hired worker's day in the small pond of tests/fixtures/staff/pond.json: sand with a storage on
// it, a pond of clown fish (and two dolphins) out at sea, the player standing far off. The worker
// walks its path to the pond, wanders, chases what it hooks and catches it with the carrier's
// rules, carries a full load to the storage, goes back, naps while the storage is full and wakes
// as soon as a fish is taken out of it. Also: no reachable pond until the player's level rises, no
// legendary catch, upgrades taking effect at once, a path that cannot be completed.

#include <set>
#include <string>

#include "core/item_type.h"
#include "economy/shop_button_values.h"
#include "economy/storage.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "fish/tank_calculator.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/assets.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "staff/ai_task_go_to_tank.h"
#include "staff/ai_task_nap.h"
#include "staff/worker.h"
#include "staff/worker_data.h"
#include "staff_fixture.h"

namespace tp {
namespace {

class WorkerPond : public test::StaffTest {
 protected:
  /// Loads the pond with the player at `level`, workers carrying `carry`, storages holding `hold`.
  void load(int level = 1, int carry = 2, int hold = 4) {
    Prefs::setInt("player_Level_", level);
    ShopButton_WCapcity::WorkerCapactity = carry;
    ShopButton_WSCapacity::Capacity = hold;
    ShopButton_WSpeed::WorkerSpeed = 4;
    std::string error;
    ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/staff/pond.json", &error)) << error;
    tw.step(2);
    worker = at("Hand")->getComponent<Worker>();
    storage = at("Store")->getComponent<Storage>();
    pond = at("Pond")->getComponent<TankCalculator>();
    ASSERT_NE(worker, nullptr);
    ASSERT_NE(storage, nullptr);
  }
  std::string task() const {
    const AITask* t = worker->CurrentTask();
    return t ? std::string(t->typeName()) : "none";
  }
  /// Runs up to `seconds`, noting every task the worker runs, until `until` holds.
  template <class F>
  bool follow(float seconds, F until) {
    return runUntil(seconds, [&] {
      seen.insert(task());
      return until();
    });
  }
  Vec3 pos() const { return worker->object().position(); }

  Worker* worker = nullptr;
  Storage* storage = nullptr;
  TankCalculator* pond = nullptr;
  std::set<std::string> seen;
};

TEST_F(WorkerPond, WalksCatchesCarriesNapsWhileTheStorageIsFullAndWakesWhenAFishIsTaken) {
  load();
  EXPECT_EQ(task(), "AITask_GoToTank") << "a fresh worker goes fishing";
  EXPECT_EQ(worker->InventoryCapacity, 2) << "its capacity is the worker-capacity upgrade's";
  EXPECT_EQ(worker->FishingLevel, 1) << "its level is the player's";
  ASSERT_NE(worker->Agent(), nullptr);
  EXPECT_FALSE(worker->Agent()->isActiveAndEnabled()) << "its agent only plans: never in the crowd";
  EXPECT_EQ(Navigation::system()->agentCount(), 0u);

  // walk: along its planned path to the pond, never moved by the navigation crowd
  ASSERT_TRUE(follow(20, [&] { return worker->Data()->IsInTank; })) << "reached the pond";
  EXPECT_TRUE(pond->IsInTank(pos()));
  EXPECT_LT(pos().y, -0.3f) << "it swims at the water's height, not the mesh's";
  EXPECT_EQ(worker->InventoryItems, 0) << "it fishes only once it is there";

  // catch: wander, chase what is hooked, until the load is full
  ASSERT_TRUE(follow(90, [&] { return worker->Data()->IsFilled; })) << "caught a full load";
  EXPECT_TRUE(seen.contains("AITask_Wander"));
  EXPECT_TRUE(seen.contains("AITask_FollowFish")) << "a hooked fish is chased";
  EXPECT_EQ(worker->InventoryItems, 2);
  EXPECT_EQ(worker->ItemCount(ItemType::ClownFish), 2) << "clown fish only: dolphins are legendary";

  // carry: to the storage, which takes the load; the first fish taken sends it back to sea
  tw.step(1);
  EXPECT_EQ(task(), "AITask_GoToStorage");
  EXPECT_FALSE(worker->Data()->IsInTank);
  ASSERT_TRUE(follow(30, [&] { return storage->FishCount() == 2; })) << "the storage took the load";
  EXPECT_EQ(worker->InventoryItems, 0);
  EXPECT_EQ(task(), "AITask_GoToTank");

  // nap: the second load fills the storage (4); the worker naps where it stands, zone off
  ASSERT_TRUE(follow(150, [&] { return task() == "AITask_Nap"; })) << "a full storage puts it to sleep";
  ASSERT_TRUE(follow(5, [&] { return storage->FishCount() == 4 && !storage->Collecting(); }));
  EXPECT_TRUE(storage->IsFilled());
  const Vec3 asleep = pos();
  const int load = worker->InventoryItems;
  tw.step(5 * 60);
  EXPECT_EQ(task(), "AITask_Nap") << "it naps while the storage stays full";
  EXPECT_LT(glm::distance(pos(), asleep), 0.05f) << "without moving";
  EXPECT_EQ(worker->InventoryItems, load);
  EXPECT_TRUE(worker->HookedFishes.empty() && worker->InRangeFishes.empty()) << "its catch zone let go";

  // wake: taking one fish out makes room; the next frame it works again
  Fish* taken = storage->GetFish();
  ASSERT_NE(taken, nullptr);
  taken->Deactive();
  tw.step(1);
  EXPECT_NE(task(), "AITask_Nap") << "room in the storage wakes it";
  ASSERT_TRUE(follow(30, [&] { return glm::distance(pos(), asleep) > 1.0f; })) << "and it moves on";
}

TEST_F(WorkerPond, AWorkerWaitingInTheZoneWithItsLoadPoursAsSoonAsThereIsRoom) {
  load(/*level=*/1, /*carry=*/2, /*hold=*/2);
  const Template* clown = tw->assets().findTemplate("Fish_ClownFish");
  for (int i = 0; i < 2; ++i) storage->AddFish(*storage->Spawner->Spawn(clown, false));
  ASSERT_TRUE(storage->IsFilled());
  // it came back with a full load and stands in the zone (the storage full, nobody pours)
  worker->object().setPosition(storage->object().position() + Vec3(2, 0.1f, 0));
  worker->AddToInventory(ItemType::ClownFish, 2);
  worker->Data()->IsFilled = true;
  tw.step(30);
  EXPECT_EQ(task(), "AITask_Nap");
  EXPECT_EQ(worker->InventoryItems, 2) << "no room: it keeps its load";

  Fish* taken = storage->GetFish();
  ASSERT_NE(taken, nullptr);
  taken->Deactive();
  ASSERT_TRUE(runUntil(2, [&] { return worker->InventoryItems == 1; })) << "the room is filled from its load";
  EXPECT_TRUE(storage->IsFilled());
  EXPECT_FALSE(worker->Data()->IsFilled) << "below capacity: it may go fishing again";
}

TEST_F(WorkerPond, WithNoPondWithinItsLevelItWaitsIdleForThePlayersNextLevel) {
  load(/*level=*/0);
  tw.step(60);
  auto* go = dynamic_cast<AITask_GoToTank*>(worker->CurrentTask());
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->WaitingForLevel());
  const Vec3 start = pos();
  tw.step(3 * 60);
  EXPECT_LT(glm::distance(pos(), start), 0.05f) << "nothing reachable: it stands";

  PlayerController::Instance()->IncreaseFishingLevel(1);
  EXPECT_EQ(worker->FishingLevel, 1);
  EXPECT_FALSE(go->WaitingForLevel()) << "the new level opens the pond";
  EXPECT_EQ(go->CurrentTank.get(), pond);
  EXPECT_TRUE(follow(20, [&] { return worker->Data()->IsInTank; }));
}

TEST_F(WorkerPond, NeverHooksALegendaryKind) {
  load();
  Fish* dolphin = nullptr;
  Fish* clown = nullptr;
  for (FishSpawner* s : *FishSpawner::Spawners)
    for (auto& [kind, list] : s->AvailableFish)
      for (const Ref<Fish>& f : list) (kind == ItemType::Dolphin ? dolphin : clown) = f.get();
  ASSERT_NE(dolphin, nullptr);
  ASSERT_NE(clown, nullptr);
  EXPECT_FALSE(worker->HookCondition(dolphin));
  EXPECT_TRUE(worker->HookCondition(clown));
}

TEST_F(WorkerPond, UpgradesTakeEffectAtOnce) {
  load();
  ShopButton_WCapcity::OnCapacityIncrease(7);
  EXPECT_EQ(worker->InventoryCapacity, 7);
  ShopButton_WSpeed::OnSpeedIncrease(6.5f);
  EXPECT_FLOAT_EQ(worker->Char()->MoveSpeed_, 6.5f);
  ShopButton_WSCapacity::OnCapacityIncrease(9);
  EXPECT_EQ(storage->Capacity(), 9);
}

// A walk that cannot reach its point stands, then heads for another point of the area: a worker
// that stood for good where its walk ended, outside the area, never fished again.
TEST_F(WorkerPond, APathThatCannotBeCompletedStandsAMomentThenTriesAnotherPointOfTheArea) {
  load();
  auto* go = dynamic_cast<AITask_GoToTank*>(worker->CurrentTask());
  ASSERT_NE(go, nullptr);
  go->SetDestination(Vec3(0, 0, 90));  // beyond the walkable ground
  tw.step(2);
  EXPECT_EQ(go->Path.status, NavPathStatus::Partial);
  const Vec3 start = pos();
  tw.step(20);
  EXPECT_LT(glm::distance(Vec2(pos().x, pos().z), Vec2(start.x, start.z)), 0.05f) << "it stands a moment";
  EXPECT_EQ(task(), "AITask_GoToTank");
  ASSERT_TRUE(runUntil(1, [&] { return go->TargetPos != Vec3(0, 0, 90); })) << "then picks another point";
  ASSERT_NE(go->CurrentTank.get(), nullptr);
  EXPECT_TRUE(go->CurrentTank->IsInTank(go->TargetPos)) << "of the same area";
  ASSERT_TRUE(runUntil(30, [&] { return task() != "AITask_GoToTank"; })) << "and gets there";
}

}  // namespace
}  // namespace tp
