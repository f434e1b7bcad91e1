// Factories: a bought factory produces one item per SpawnRate seconds into its grid, waits with its
// warning up and its timer frozen while the grid is full, and works on from where its timer stood
// once a pick-up frees a cell. Its level sets the grid's room and the working animation's pace;
// the upgrade area shows only while a level is left to buy. A first purchase plays its unlock and
// lays out the starting pile; a reload restores what lay on the grid.

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/level_load.h"
#include "economy/cash_area.h"
#include "economy/factory.h"
#include "economy_fixture.h"
#include "items/item.h"
#include "items/item_spawner_grid.h"
#include "items/start_resource.h"
#include "platform/anim/clip_player.h"
#include "platform/physics/physics_module.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_module.h"
#include "platform/scene/assets.h"

namespace tp::test {
namespace {

constexpr const char* kGrid = "2c3d4e5f-6a7b-4c8d-9e0f-1a2b3c4d5e6f";
constexpr const char* kPile = "3d4e5f6a-7b8c-4d9e-8f0a-2b3c4d5e6f7a";

/// Something a factory's OnActive calls.
class ActiveProbe : public Component {
 public:
  int Calls = 0;
  void Ping() { ++Calls; }
  static void describe(Schema<ActiveProbe>& s) { s.method("Ping", &ActiveProbe::Ping); }
};

class FactoryTest : public EconomyTest {
 protected:
  FactoryTest() {
    TypeRegistry& r = TypeRegistry::global();
    registerRenderTypes(r);
    registerPhysicsTypes(r);
    r.add<ActiveProbe>("ActiveProbe");
    installPhysics(tw.world());
    LevelLoad::CurrentLevel = 2;
    LevelLoad::WorldKey = "World_2";
    tw->assets().addTemplate("Shell",
                             {{"name", "Shell"},
                              {"components",
                               {{{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}},
                                {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                {{"type", "Item"}, {"Type", "Crab"}, {"initialPoolSize", 4}}}}});
  }

  /// A factory making "Shell" items every 5 s (level 0: 2 cells; level 1: every 2.5 s, 4 cells)
  /// into a 2 x 1 x 2 grid, with a working clip, a warning icon and, if asked, a pile of 3.
  Factory& build(bool pile = false) {
    const std::string pileSpec = pile ? R"(, "StartResource": "@Pile:StartResource")" : "";
    const std::string spec = R"({ "scene": 2, "name": "a factory", "objects": [
      { "id": "Probe", "components": [ { "type": "ActiveProbe" } ] },
      { "id": "UpgradeArea", "template": "CashArea", "guid": "4e5f6a7b-8c9d-4e0f-9a1b-3c4d5e6f7a8b", "active": false,
        "set": { "CashArea": { "CashAmount": 500 } } },
      { "id": "Factory", "position": [4, 0, 4],
        "components": [ { "type": "Factory", "Spawner": "@Grid:ItemSpawner_grid", "SpawnRates": [5, 2.5],
                          "StorageMax": [2, 4], "WarningIcon": "@Warning", "Anim": "@Factory:ClipPlayer",
                          "UnlockAnim": "@Body:ClipPlayer", "UnlockPs": "@Sparks:ParticleSystem",
                          "Pushobject": "@Sign", "Area": "@UpgradeArea:CashArea", "OnActive": [ { "target": "@Probe:ActiveProbe", "method": "Ping" } ])" +
                             pileSpec + R"( },
                        { "type": "ClipPlayer", "clips": ["PopIn"], "playOnStart": false } ],
        "children": [
          { "id": "Grid", "guid": ")" +
                             std::string(kGrid) + R"(",
            "components": [ { "type": "ItemSpawner_grid", "TargetItem": "template:Shell", "Cells": [2, 1, 2],
                              "DefaultMaxIndex": 0 } ] },
          { "id": "Pile", "guid": ")" +
                             std::string(kPile) + R"(", "position": [0, 0, -3],
            "components": [ { "type": "StartResource", "TargetItem": "template:Shell", "Cells": [3, 1, 1],
                              "SpawnCount": 3 } ] },
          { "id": "Body", "components": [ { "type": "ClipPlayer", "clips": ["PopIn"], "defaultClip": "PopIn",
                                            "playOnStart": false } ] },
          { "id": "Sparks", "components": [ { "type": "ParticleSystem", "PlayOnAwake": false } ] },
          { "id": "Warning", "active": false },
          { "id": "Sign", "active": false } ] } ] })";
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("tp_factory_" + std::to_string(::getpid()) + ".json");  // tests of this file run side by side
    {
      std::ofstream out(file);
      out << spec;
    }
    std::string error;
    EXPECT_TRUE(tw->loadSceneFile(file, &error)) << error;
    std::filesystem::remove(file);
    tw.step();
    return *tw->findObject("Factory")->getComponent<Factory>();
  }
  ItemSpawner_grid& grid(Factory& f) { return *dynamic_cast<ItemSpawner_grid*>(f.Spawner.get()); }
  std::vector<Item*> products(Factory& f) {
    std::vector<Item*> out;
    for (Item* it : tw->findComponents<Item>())
      if (it->object().parent() == &f.Spawner->object()) out.push_back(it);
    return out;
  }
  /// A carrier takes the item away: picked, then off to its flight (here straight back to its pool).
  static void take(Item* item) {
    item->Picked();
    item->Deactive();
  }
  void seconds(float s) { tw.step(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(FactoryTest, ProducesWhileThereIsRoomAndWaitsWithItsTimerFrozenWhenFull) {
  Factory& f = build();
  f.Unlock(true);
  EXPECT_EQ(grid(f).GetMaxIndex(), 2) << "level 0's room";
  seconds(4.9f);
  EXPECT_TRUE(products(f).empty());
  seconds(0.2f);
  EXPECT_EQ(products(f).size(), 1u);
  EXPECT_FALSE(f.IsStopped());
  seconds(5);
  ASSERT_EQ(products(f).size(), 2u);
  EXPECT_TRUE(f.IsStopped()) << "full: it waits";
  EXPECT_TRUE(f.WarningIcon->activeSelf());
  EXPECT_EQ(f.Anim->speed, 0.0f);
  seconds(20);
  EXPECT_EQ(products(f).size(), 2u);
  EXPECT_LT(f.GetSpawnTimer(), 0.1f);

  // A pick-up frees a cell: the factory works on.
  take(products(f)[0]);
  EXPECT_FALSE(f.IsStopped());
  EXPECT_FALSE(f.WarningIcon->activeSelf());
  EXPECT_EQ(f.Anim->speed, 1.0f);
  seconds(5.1f);
  EXPECT_EQ(products(f).size(), 2u);
}

TEST_F(FactoryTest, AfterAPickTheTimerGoesOnFromWhereTheGridFilled) {
  Factory& f = build();
  f.Unlock(true);
  seconds(3);
  // Something else fills the grid meanwhile (a second producer, a restored save).
  grid(f).Spawn(false);
  grid(f).Spawn(false);
  const float frozen = f.GetSpawnTimer();
  EXPECT_NEAR(frozen, 3.0f, 0.05f);
  seconds(10);
  EXPECT_FLOAT_EQ(f.GetSpawnTimer(), frozen);
  take(products(f)[1]);
  seconds(1.9f);
  EXPECT_EQ(products(f).size(), 1u);
  seconds(0.2f);
  EXPECT_EQ(products(f).size(), 2u) << "5 s in all, counting the 3 s before the grid filled";
}

TEST_F(FactoryTest, TheLevelSetsTheRoomAndThePaceOfTheWorkingAnimation) {
  Factory& f = build();
  f.Unlock(true);
  f.SetLevel(1);
  EXPECT_EQ(grid(f).GetMaxIndex(), 4);
  EXPECT_FLOAT_EQ(f.SpawnRate(), 2.5f);
  EXPECT_FLOAT_EQ(f.Anim->speed, 0.5f) << "speed times 2.5 / 5";
  f.SetLevel(0);
  EXPECT_EQ(grid(f).GetMaxIndex(), 4) << "room is never taken back";
}

TEST_F(FactoryTest, TheUpgradeAreaShowsOnlyWhileALevelIsLeftToBuy) {
  struct Case {
    int cap, level;
    bool shown;
  };
  const Case cases[] = {{0, 0, false}, {-1, 0, false}, {2, 0, true}, {1, 1, false}, {2, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("cap " + std::to_string(c.cap) + " level " + std::to_string(c.level));
    Factory& f = build();
    f.Unlock(true);
    f.LevelCap = c.cap;
    f.SetLevel(c.level);
    f.CheckPanel();
    EXPECT_EQ(f.Area->object().activeSelf(), c.shown);
  }
  // A new cap re-checks a hidden area of a working building, and only of a working one.
  Factory& f = build();
  f.Unlock(false);
  f.SetLevelCap(3);
  EXPECT_FALSE(f.Area->object().activeSelf());
  f.Unlock(true);
  f.LevelCap = 0;
  f.CheckPanel();
  EXPECT_FALSE(f.Area->object().activeSelf());
  f.SetLevelCap(3);
  EXPECT_TRUE(f.Area->object().activeSelf());
}

TEST_F(FactoryTest, AFirstPurchasePlaysItsUnlockAndLaysOutThePileWhichAReloadKeeps) {
  Factory& f = build(true);
  f.Unlock(false);
  EXPECT_FALSE(f.object().activeSelf());
  f.JustUnlocked();
  EXPECT_TRUE(f.object().activeSelf());
  EXPECT_EQ(tw->findObject("Probe")->getComponent<ActiveProbe>()->Calls, 1);
  EXPECT_TRUE(f.UnlockAnim->isPlaying("PopIn"));
  EXPECT_TRUE(f.UnlockPs->isPlaying());
  EXPECT_TRUE(f.Pushobject->activeSelf());
  EXPECT_EQ(f.StartResource_->OccupiedCount(), 3);
  seconds(5.1f);
  EXPECT_EQ(products(f).size(), 1u);

  // The next load: the factory is simply unlocked; the grid and the pile come back as saved.
  LevelLoad::CallSave(false);
  Factory& again = build(true);
  again.Unlock(true);
  EXPECT_EQ(tw->findObject("Probe")->getComponent<ActiveProbe>()->Calls, 0);
  EXPECT_FALSE(again.UnlockAnim->isPlaying());
  EXPECT_EQ(products(again).size(), 1u);
  EXPECT_EQ(again.StartResource_->OccupiedCount(), 3) << "the pile is not laid out a second time";
  EXPECT_EQ(Prefs::getInt(std::string("World_2") + kPile, -1), 3);
}

TEST_F(FactoryTest, AFactoryRestoredFullWaitsAtOnce) {
  Prefs::setInt(std::string("World_2") + kGrid, 2);
  Factory& f = build();
  f.Unlock(true);
  EXPECT_EQ(products(f).size(), 2u);
  EXPECT_TRUE(f.IsStopped());
  EXPECT_TRUE(f.WarningIcon->activeSelf());
  take(products(f)[0]);
  EXPECT_FALSE(f.IsStopped());
}

}  // namespace
}  // namespace tp::test
