// The fish-gathering net: the catch-up for the time away (hours x rate x free space, a clock set
// back), a golden fish every 3600 / FishPerHour seconds while there is space, and its saved date.
#include "economy/fish_gatherer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_loader.h"
#include "platform/time/wall_clock.h"
#include "storage_scene.h"

namespace tp::test {
namespace {

class FishGathererTest : public StorageScene {
 protected:
  /// A net storage with its net on the same object, the net speed upgrade at `level` of
  /// PerHourLevel {1, 2, 90}, and `savedAgo` seconds since the net's last save (none: no key).
  FishGatherer* net(int capacity, std::optional<double> savedAgo, int level = 1, int held = 0) {
    ShopButton_NSCapacity::Capacity = capacity;
    tw.prefs().setInt("NetSpeed_", level);
    speed.Costs = {0, 100, 200};
    speed.PerHourLevel = {1, 2, 90};
    speed.Init();
    if (savedAgo)
      tw.prefs().setString("World_1GatheredFish", WallClock::localNow().plusSeconds(-*savedAgo).toText());
    FishGatherer* g = nullptr;
    storage(StorageType::Net, nullptr, 0.1f, false, [&](Storage& s) {
      g = s.object().addComponent<FishGatherer>();
      g->TargetStorage = &s;
      const Template* tpl = world().assets().findTemplate("Fish_GoldenFish");
      g->GoldenFish_pref = TemplateRef{tpl, "Fish_GoldenFish"};
    });
    if (held > 0) fill(g->TargetStorage.get(), ItemType::GoldenFish, held);
    return g;
  }
  int held(FishGatherer* g) { return g->TargetStorage->CountOf(ItemType::GoldenFish); }

  ShopButton_NetSpeed speed;
};

TEST_F(FishGathererTest, TheCatchUpIsWholeFishForTheTimeAwayUpToTheFreeSpace) {
  struct Case {
    double seconds, rate;
    int space, fish;
  } cases[] = {
      {3 * 3600, 2, 20, 6},                         // three hours at two an hour
      {3 * 3600, 2, 4, 4},                          // less space than fish owed
      {7140, 90, 500, 178},                         // 1 h 59 min at 90 an hour: 178.5 owed, whole fish only
      {3599, 1, 20, 0},                             // not a whole fish yet
      {3600, 1, 20, 1},     {-3 * 3600, 2, 20, 0},  // the clock was set back
      {0, 2, 20, 0},        {3 * 3600, 0, 20, 0},   // no rate
      {3 * 3600, 2, 0, 0},                          // full
      {3 * 3600, 2, -5, 0},                         // fuller than full (a save above the capacity)
      {1e15, 90, 20, 20},                           // a clock far in the future gives at most the space
  };
  for (const Case& c : cases)
    EXPECT_EQ(FishGatherer::CatchUpCount(c.seconds, c.rate, c.space), c.fish)
        << c.seconds << " s at " << c.rate << "/h into " << c.space;
}

TEST_F(FishGathererTest, ANetSavedThreeHoursAgoAtTwoAnHourAddsSixOnTheNextStartOrTheSpaceIfLess) {
  struct Case {
    std::optional<double> ago;
    int capacity, held, added;
  } cases[] = {
      {3 * 3600.0, 20, 0, 6},   {3 * 3600.0, 20, 17, 3},
      {3 * 3600.0, 20, 25, 0},   // a record above the capacity: none, never a negative count
      {-3 * 3600.0, 20, 0, 0},   // the clock moved backwards
      {std::nullopt, 20, 0, 0},  // never saved: a net bought just now
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << " held " << c.held);
    FishGatherer* g = net(c.capacity, c.ago, 1, c.held);
    EXPECT_EQ(held(g), c.held) << "nothing before the late start";
    tw.step(8);  // 0.13 s: past the 0.11 s late start
    EXPECT_EQ(held(g), c.held + c.added);
    EXPECT_FLOAT_EQ(g->SpawnTimer, 1800 - 1.0f / 60);
    world().destroy(&g->object());
    tw.prefs().deleteKey("World_1GatheredFish");
    tw.step();
  }
}

TEST_F(FishGathererTest, TheNextFishComesWhenTheIntervalUnderWayEndsAndAFullStorageWastesIt) {
  FishGatherer* g = net(200, 7140, 2);  // 90 an hour: one every 40 s
  tw.step(7);                           // the late start
  ASSERT_EQ(held(g), 178);
  tw.step(60 * 19 + 50);
  EXPECT_EQ(held(g), 178);
  tw.step(15);
  EXPECT_EQ(held(g), 179) << "20 s after the catch-up: 178.5 were owed, half an interval was made";
  tw.step(60 * 39 + 50);
  EXPECT_EQ(held(g), 179);
  tw.step(15);
  EXPECT_EQ(held(g), 180) << "then one every 40 s";

  // Full: the interval passes with nothing; a bigger storage takes the fish of the next one.
  g->TargetStorage->SetStorageMax(180);
  tw.step(60 * 41);
  EXPECT_EQ(held(g), 180);
  ShopButton_NSCapacity::OnCapacityIncrease(190);
  EXPECT_EQ(held(g), 180) << "not at once";
  tw.step(60 * 40);
  EXPECT_EQ(held(g), 181);
}

TEST_F(FishGathererTest, ThePartOfAnIntervalMadeBeforeAQuitCountsAfterTheRestart) {
  auto clock = std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-01-01 10:00:00"));
  WallClock::use(clock);
  // Two an hour: one golden fish every 1800 s. `made` s of the interval run when the game saves and
  // quits; it starts again `away` s later (less than 0: the clock was set back).
  struct Case {
    float made;
    double away;
    int fish;
    float next;  // seconds to the next golden fish after the restart's catch-up
  } cases[] = {
      {1000, 900, 1, 1700},    // 1,900 s of net time: one fish and 100 s of the next
      {1000, 700, 0, 100},     // the quit's 1,000 s and 700 s away make 1,700: no fish yet, 100 s left
      {0, 3600, 2, 1800},      // whole intervals: two fish, a fresh interval
      {1000, -500, 0, 1300},   // set back less than the part made: what is left of it counts
      {1000, -2000, 0, 1800},  // set back further: none, never a negative count, a whole interval
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.made << " s made, " << c.away << " s away");
    FishGatherer* g = net(20, std::nullopt);
    tw.step(8);  // past the late start
    g->SpawnTimer = 1800 - c.made;
    LevelLoad::OnSaveData();
    EXPECT_EQ(Prefs::getString("World_1GatheredFish"),
              WallClock::localNow().plusSeconds(-std::floor(c.made)).toText())
        << "the date the interval under way began";
    world().destroy(&g->object());
    tw.step();
    clock->advance(c.away);

    g = net(20, std::nullopt);  // the restart reads the date the quit wrote
    const int before = held(g);
    tw.step(8);
    EXPECT_EQ(held(g) - before, c.fish);
    EXPECT_NEAR(g->SpawnTimer, c.next, 1.5) << "whole seconds are saved";
    world().destroy(&g->object());
    tw.prefs().deleteKey("World_1GatheredFish");
    tw.step();
  }
}

TEST_F(FishGathererTest, ASaveBeforeTheStartsCatchUpKeepsTheDateItCatchesUpFrom) {
  FishGatherer* g = net(20, 3 * 3600.0);
  const std::string saved = Prefs::getString("World_1GatheredFish");
  LevelLoad::OnSaveData();  // a save broadcast in the first frame of the scene
  EXPECT_EQ(Prefs::getString("World_1GatheredFish"), saved);
  tw.step(8);
  EXPECT_EQ(held(g), 6) << "three hours at two an hour, still owed";
}

TEST_F(FishGathererTest, OnlyAnUnlockedNetWritesItsDate) {
  FishGatherer* g = net(20, std::nullopt);
  g->Unlock(false);
  LevelLoad::OnSaveData();
  EXPECT_FALSE(Prefs::hasKey("World_1GatheredFish")) << "a locked net never writes";
  g->JustUnlocked();
  EXPECT_TRUE(g->object().activeSelf());
  tw.step(30);
  LevelLoad::OnSaveData();
  EXPECT_EQ(Prefs::getString("World_1GatheredFish"), WallClock::localNow().toText());
}

}  // namespace
}  // namespace tp::test

namespace tp::test {
namespace {

// The net's data as the scene check sees it: every bad table or value is named with its file, its
// JSON path and what was expected, and the game refuses the file instead of running it.
TEST_F(FishGathererTest, BadNetDataIsNamedWithItsFilePathAndWhatWasExpected) {
  struct Case {
    const char* name;
    const char* component;
    const char* expect;
  } cases[] = {
      {"Costs shorter than the fish an hour",
       R"("type": "ShopButton_NetSpeed", "Costs": [0, 400], "PerHourLevel": [30, 45, 60])",
       "PerHourLevel has 3 values but Costs has 2"},
      {"empty Costs", R"("type": "ShopButton_NetSpeed", "Costs": [], "PerHourLevel": [])", "Costs is empty"},
      {"no fish an hour", R"("type": "ShopButton_NetSpeed", "Costs": [0, 400], "PerHourLevel": [30, 0])",
       "PerHourLevel/1: expected"},
      {"a negative capacity",
       R"("type": "ShopButton_NSCapacity", "Costs": [0, 300], "CapacityLevels": [10, -5])",
       "CapacityLevels/1: expected a whole number >= 0, got -5"},
      {"Costs shorter than the capacities",
       R"("type": "ShopButton_NSCapacity", "Costs": [0], "CapacityLevels": [10, 15])",
       "CapacityLevels has 2 values but Costs has 1"},
      {"a storage handing out faster than time", R"("type": "Storage", "DepleteRate": -1)",
       "DepleteRate: expected"},
      {"a storage kind that does not exist", R"("type": "Storage", "Type": "Ship")",
       "expected one of Worker, Net"},
      {"a golden fish worth less than nothing", R"("type": "GoldenFish", "BaseValue": -10)",
       "BaseValue: expected"},
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tp_net_check";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / "01_bad_net.json";
    std::ofstream(file) << R"({ "objects": [ { "id": "A" }, { "id": "Net", "components": [ {)" << c.component
                        << " } ] } ] }";
    const auto problems = checkFiles(world(), {file});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("01_bad_net.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("/objects/1/components/0"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
    std::string error;
    EXPECT_FALSE(world().loadSceneFile(file, &error)) << "the game refuses it, whole";
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tp::test
