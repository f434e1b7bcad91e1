// Fish spawners: nothing before the first fishing level, counts per level, kinds shown ahead of the
// player's level, the level-rise removal with waiting replacements, and the catching tutorial step.
#include "fish_scene.h"

#include "core/level_load.h"
#include "fish/fish_spawner.h"
#include "fish/fish_spawner_tutorial.h"
#include "platform/prefs/prefs_store.h"
#include "player/player_controller.h"

namespace tp::test {
namespace {

class SeaSpawner : public FishScene {
 protected:
  PlayerController* player(int savedLevel) {
    tw.prefs().setInt("player_Level_", savedLevel);
    return make<PlayerController>("Player", Vec3(0, 0, -50), [](PlayerController&) {});
  }
  FishSpawner* spawner(std::vector<SpawnData> datas, bool respawn = false, float timer = 5) {
    TankCalculator_Cube* tank = cube(Vec3(0, 0, 30), Vec3(30, 2, 20));
    return make<FishSpawner>("Sea", Vec3(0, 0, 30), [&](FishSpawner& s) {
      s.TargetTank = tank;
      s.Datas = std::move(datas);
      s.Respawn = respawn;
      s.RespawnTimer = timer;
    });
  }
  static int alive(FishSpawner* s, ItemType t) {
    auto it = s->AvailableFish.find(t);
    if (it == s->AvailableFish.end()) return -1;  // not introduced
    int n = 0;
    for (auto& f : it->second) n += f && f->object().activeInHierarchy();
    return n;
  }
};

TEST_F(SeaSpawner, AFreshGameAtLevelZeroHasAnEmptySeaUntilTheFirstLevel) {
  PlayerController* p = player(0);
  FishSpawner* sea = spawner({{ItemType::ClownFish, {3, 5}}, {ItemType::Dolphin, {1}}});
  tw.step(120);
  EXPECT_TRUE(sea->AvailableFish.empty());
  EXPECT_TRUE(sea->object().children().empty());
  ASSERT_TRUE(FishSpawner::Spawners);
  EXPECT_EQ(FishSpawner::Spawners->size(), 1u);

  p->IncreaseFishingLevel(1);
  EXPECT_EQ(alive(sea, ItemType::ClownFish), 3);
  EXPECT_EQ(alive(sea, ItemType::Dolphin), 1);
  Fish* f = sea->AvailableFish[ItemType::ClownFish].front().get();
  EXPECT_TRUE(f->CanMove);
  EXPECT_EQ(f->Tank.get(), sea->TargetTank.get());
  EXPECT_TRUE(sea->TargetTank->IsInTank(f->object().position()));
}

TEST_F(SeaSpawner, CountsFollowTheLevelAndKindsShowUpToThreeLevelsAhead) {
  // ClownFish is level 1, Lobster 3, FlyingFish 7, Dolphin legendary.
  struct Case {
    int level;
    int clown, lobster, flying, dolphin;  // -1: kind not introduced
  } cases[] = {{1, 3, 2, -1, 1}, {2, 5, 2, -1, 1}, {3, 5, 4, -1, 1}, {4, 5, 4, 2, 1}, {9, 5, 4, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    resetFishForNewRun();
    PlayerController* p = player(c.level);
    FishSpawner* sea = spawner({{ItemType::ClownFish, {3, 5}},
                                {ItemType::Lobster, {2, 2, 4}},
                                {ItemType::FlyingFish, {2}},
                                {ItemType::Dolphin, {1}}});
    tw.step();  // the player announces its level as it starts
    EXPECT_EQ(alive(sea, ItemType::ClownFish), c.clown);
    EXPECT_EQ(alive(sea, ItemType::Lobster), c.lobster);
    EXPECT_EQ(alive(sea, ItemType::FlyingFish), c.flying);
    EXPECT_EQ(alive(sea, ItemType::Dolphin), c.dolphin);
    EXPECT_EQ(sea->MinLevel(), 1);
    world().destroy(&sea->object());
    world().destroy(&p->object());
    tw.step();
  }
}

TEST_F(SeaSpawner, ALevelRiseRemovesTheOldestCountingWaitingReplacementsOfEveryKind) {
  PlayerController* p = player(3);
  FishSpawner* sea = spawner({{ItemType::ClownFish, {3}}, {ItemType::Lobster, {3}}}, true, 10);
  tw.step();
  ASSERT_EQ(alive(sea, ItemType::ClownFish), 3);
  ASSERT_EQ(alive(sea, ItemType::Lobster), 3);
  std::vector<Ref<Fish>> lobsters = sea->AvailableFish[ItemType::Lobster];

  sea->AvailableFish[ItemType::ClownFish].front()->Picked();  // caught: its replacement waits 10 s
  EXPECT_EQ(alive(sea, ItemType::ClownFish), 2);
  EXPECT_EQ(sea->InRespawnCount, 1);

  p->IncreaseFishingLevel(1);                     // level 4, want 3 of each
  EXPECT_EQ(alive(sea, ItemType::ClownFish), 2);  // 2 + 1 waiting
  EXPECT_EQ(alive(sea, ItemType::Lobster), 2);    // 3 + 1 waiting: the oldest goes
  EXPECT_FALSE(lobsters[0]->object().activeSelf());
  EXPECT_TRUE(lobsters[1]->object().activeSelf());
  EXPECT_TRUE(lobsters[2]->object().activeSelf());

  tw.step(9 * 60);
  EXPECT_EQ(alive(sea, ItemType::ClownFish), 2);
  tw.step(61);
  EXPECT_EQ(alive(sea, ItemType::ClownFish), 3);  // the replacement arrived
  EXPECT_EQ(sea->InRespawnCount, 0);
  // A removed fish was let go: picking it again later brings no replacement.
  EXPECT_FALSE(lobsters[0]->OnPick);
}

TEST_F(SeaSpawner, TheCatchingStepCountsEveryRiseOfTheCarriedKindAndSavesIt) {
  tw.prefs().setInt("Catch_ClownFish", 1);  // one caught before the game was closed
  PlayerController* p = player(1);
  TankCalculator_Cube* tank = cube(Vec3(0, 0, 30), Vec3(30, 2, 20));
  auto* step = make<FishSpawner_Tutorial>("Tutorial", Vec3(0, 0, 30), [&](FishSpawner_Tutorial& s) {
    s.TargetTank = tank;
    s.Datas = {{ItemType::ClownFish, {2}}};
    s.NeededCount = 3;
  });
  int completed = 0;
  step->OnTutorialComplete().add(this, [&] { ++completed; });
  tw.step();
  EXPECT_TRUE(step->object().children().empty());  // not a sea spawner: the level means nothing
  EXPECT_FALSE(FishSpawner::Spawners && !FishSpawner::Spawners->empty());

  step->OnTutorialTargeted();
  ASSERT_EQ(step->SpawnedFishes.size(), 2u);
  EXPECT_EQ(step->CurrentFish.get(), step->SpawnedFishes[0].get());
  EXPECT_EQ(step->CurrentCollectCount, 1);
  Fish* second = step->SpawnedFishes[1].get();
  step->SpawnedFishes[0]->Picked();
  EXPECT_EQ(step->CurrentFish.get(), second);

  p->OnInventoryUpdate(ItemType::Lobster, 4);    // another kind: ignored
  p->OnInventoryUpdate(ItemType::ClownFish, 3);  // a rise of three counts once
  EXPECT_EQ(step->CurrentCollectCount, 2);
  LevelLoad::CallSave(false);
  EXPECT_EQ(tw.prefs().getInt("Catch_ClownFish"), 2);
  p->OnInventoryUpdate(ItemType::ClownFish, 0);  // poured into a tank
  EXPECT_EQ(completed, 0);
  p->OnInventoryUpdate(ItemType::ClownFish, 1);  // and caught again
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tw.prefs().getInt("Catch_ClownFish"), 3);
}

}  // namespace
}  // namespace tp::test
