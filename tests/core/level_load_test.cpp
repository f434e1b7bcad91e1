// LevelLoad: the loading scene hands over to the saved world, world switches save, announce and
// fade behind the cover, and the application events save the same state each time.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/core_module.h"
#include "core/level_load.h"
#include "platform/device/device.h"
#include "platform/scene/type_registry.h"
#include "platform/time/wall_clock.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_module.h"
#include "support/test_world.h"

namespace tp {
namespace {

using Snapshot = std::map<std::string, PrefValue>;

Snapshot snapshot(const PrefStore& s) {
  Snapshot out;
  s.forEach([&](std::string_view k, const PrefValue& v) { out.emplace(std::string(k), v); });
  return out;
}

// A component with saved state of its own, as every world has many: it subscribes at start and
// writes its running count when the broadcast reaches it.
class Saver : public Component {
 public:
  int value = 0;
  int saves = 0;
  void onStart() override { LevelLoad::OnSaveData.add(this, &Saver::Save); }
  void tick() override { ++value; }
  void Save() {
    ++saves;
    Prefs::setInt("World_SaverValue", value);
  }
};

class LevelLoadTest : public ::testing::Test {
 protected:
  LevelLoadTest() {
    resetCoreForNewRun();
    registerCoreTypes(TypeRegistry::global());
    registerUiTypes(TypeRegistry::global());
    Device::reset();
  }
  ~LevelLoadTest() override {
    resetCoreForNewRun();
    Device::reset();
  }

  void open(int scene) {
    ASSERT_TRUE(tw->loadSceneNow(scene));
    tw.step();
  }
  // Opens the loading scene and lets the bar finish.
  void boot() {
    open(0);
    LevelLoad::LoadingFninished();
    tw.step();
  }
  // Steps until no fade runs (and at least once).
  void settle(float dt = 1.0f / 60) {
    int guard = 0;
    do tw.step(1, dt);
    while (LevelLoad::instance() && LevelLoad::instance()->fading() && ++guard < 200);
  }
  float coverAlpha() const { return LevelLoad::instance()->ScreenCover->color.a; }

  test::TestWorld tw{TP_FIXTURES_DIR "/level_load"};
};

TEST_F(LevelLoadTest, TheLoadingSceneHandsOverToTheSavedWorld) {
  struct Case {
    const char* what;
    std::optional<PrefValue> level;  // the stored "Level_"
    int world;                       // the world that loads
  };
  const Case cases[] = {
      {"first run", std::nullopt, 1},
      {"saved world 2", PrefValue{2}, 2},
      {"a text where the number belongs", PrefValue{std::string("two")}, 1},
      {"the overworld is never a start", PrefValue{7}, 1},
      {"the loading scene is not a world", PrefValue{0}, 1},
      {"a world this build does not have", PrefValue{5}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetCoreForNewRun();
    tw.prefs().deleteAll();
    if (c.level) tw.prefs().set(LevelLoad::LevelKey, *c.level);
    open(0);
    ASSERT_NE(LevelLoad::instance(), nullptr);
    EXPECT_EQ(Device::targetFrameRate(), LevelLoad::TargetFrameRate);
    const int64_t* stored = c.level ? std::get_if<int64_t>(&*c.level) : nullptr;
    EXPECT_EQ(LevelLoad::WorldKey, "_" + std::to_string(stored ? *stored : 0));  // only while loading

    LevelLoad::LoadingFninished();
    tw.step();
    EXPECT_EQ(tw->sceneNumber(), c.world);
    EXPECT_EQ(LevelLoad::CurrentLevel, c.world);
    EXPECT_EQ(LevelLoad::PreLevel, 0);
    EXPECT_EQ(LevelLoad::WorldKey, "World_" + std::to_string(c.world));
    EXPECT_EQ(coverAlpha(), 0.0f);  // the hand-over does not fade
    if (!c.level) {
      EXPECT_FALSE(tw.prefs().hasKey(LevelLoad::LevelKey)) << "the hand-over writes nothing";
    }
  }
}

TEST_F(LevelLoadTest, TheBarFinishingInAWorldChangesNothing) {
  boot();
  LevelLoad::LoadLevel(2);
  settle();
  const Snapshot before = snapshot(tw.prefs());
  LevelLoad::LoadingFninished();
  tw.step(3);
  EXPECT_EQ(tw->sceneNumber(), 2);
  EXPECT_EQ(LevelLoad::CurrentLevel, 2);
  EXPECT_EQ(LevelLoad::PreLevel, 1);
  EXPECT_EQ(LevelLoad::WorldKey, "World_2");
  EXPECT_EQ(snapshot(tw.prefs()), before);
}

TEST_F(LevelLoadTest, WorldSwitchesKeepTheLastWorldAndWhereThePlayerCameFrom) {
  boot();
  struct Step {
    int to;
    int level;  // "Level_" afterwards
    int pre;    // PreLevel afterwards
    int scene;  // the scene that ends up loaded
  };
  const Step steps[] = {
      {2, 2, 1, 2},
      {7, 2, 2, 7},  // the overworld is never saved as the last world
      {1, 1, 7, 1},
      {5, 1, 7, 1},  // no such scene: refused, nothing changes
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("LoadLevel(" + std::to_string(s.to) + ")");
    LevelLoad::LoadLevel(s.to);
    settle();
    EXPECT_EQ(tw->sceneNumber(), s.scene);
    EXPECT_EQ(tw.prefs().getInt(LevelLoad::LevelKey, -1), s.level);
    EXPECT_EQ(LevelLoad::PreLevel, s.pre);
    EXPECT_EQ(LevelLoad::CurrentLevel, s.scene);
    EXPECT_EQ(LevelLoad::WorldKey, "World_" + std::to_string(s.scene));
  }
}

TEST_F(LevelLoadTest, ASceneChangeSavesAndAnnouncesOnceThenReachesNobody) {
  boot();
  SceneObject* o = tw->createObject("Aquarium");
  Saver* saver = o->addComponent<Saver>();
  int announced = 0;
  LevelLoad::OnSceneChange.add(&announced, [&] { ++announced; });
  tw.step(5);

  LevelLoad::LoadLevel(2);
  EXPECT_EQ(saver->saves, 1);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(tw.prefs().getInt("World_SaverValue"), 5);  // written before the fade began
  tw.step(3);                                           // state changed during the fade-out...
  LevelLoad::CallSave(false);
  EXPECT_EQ(saver->saves, 1);  // ...is not saved: the broadcast was emptied
  EXPECT_TRUE(LevelLoad::OnSaveData.empty());
  EXPECT_TRUE(LevelLoad::OnSceneChange.empty());
  EXPECT_EQ(tw.prefs().getInt("World_SaverValue"), 5);
}

TEST_F(LevelLoadTest, TheCoverRisesToExactlyOneBeforeTheLoadAndFallsToExactlyZero) {
  for (float dt : {1.0f / 60, 0.1f, 0.3f}) {
    SCOPED_TRACE("frame time " + std::to_string(dt));
    resetCoreForNewRun();
    tw.prefs().deleteAll();  // starts in world 1 each time
    boot();
    tw.step(1, dt);  // Time::delta is now dt when the fade starts
    LevelLoad::LoadLevel(2);
    std::vector<std::pair<int, float>> frames{{tw->sceneNumber(), coverAlpha()}};  // (scene, opacity)
    for (int i = 0; i < 200 && LevelLoad::instance()->fading(); ++i) {
      tw.step(1, dt);
      frames.emplace_back(tw->sceneNumber(), coverAlpha());
    }
    ASSERT_FALSE(LevelLoad::instance()->fading());
    size_t firstNew = 0;
    while (firstNew < frames.size() && frames[firstNew].first != 2) ++firstNew;
    ASSERT_LT(firstNew, frames.size()) << "scene 2 never loaded";
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_GE(frames[i].second, 0.0f);
      EXPECT_LE(frames[i].second, 1.0f);
      if (i > 0 && i < firstNew) {
        EXPECT_GE(frames[i].second, frames[i - 1].second) << "rising, frame " << i;
      }
      if (i > firstNew) {
        EXPECT_LE(frames[i].second, frames[i - 1].second) << "falling, frame " << i;
      }
    }
    EXPECT_EQ(frames[firstNew - 1].second, 1.0f) << "opaque before the load";
    EXPECT_EQ(frames[firstNew].second, 1.0f) << "still opaque when the new scene appears";
    EXPECT_EQ(frames.back().second, 0.0f);
    EXPECT_FALSE(LevelLoad::instance()->ScreenCover->raycastTarget) << "a clear cover lets presses through";
  }
}

// Scene 3 of the fixture names a component type no build has: it is there but cannot be built.
TEST_F(LevelLoadTest, ASceneThatFailsToLoadIsUndoneAndTheSceneShowingIsLoadedAgain) {
  boot();
  struct Step {
    int to;
    int scene;                 // the scene showing afterwards
    int pre;                   // PreLevel afterwards
    std::optional<int> level;  // "Level_" afterwards
  };
  const Step steps[] = {
      {3, 1, 0, std::nullopt},  // the first switch ever fails: nothing was saved, nothing is
      {2, 2, 1, 2},
      {3, 2, 1, 2},  // from world 2: back in world 2, still "from" world 1
      {7, 7, 2, 2},
      {3, 7, 2, 2},  // from the overworld
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("LoadLevel(" + std::to_string(s.to) + ")");
    tw->createObject("LeftBehind");
    LevelLoad::LoadLevel(s.to);
    settle();
    tw.step(2);
    EXPECT_EQ(tw->sceneNumber(), s.scene);
    EXPECT_EQ(LevelLoad::CurrentLevel, s.scene);
    EXPECT_EQ(LevelLoad::PreLevel, s.pre);
    EXPECT_EQ(LevelLoad::WorldKey, "World_" + std::to_string(s.scene)) << "its saves go under its own key";
    if (s.level)
      EXPECT_EQ(tw.prefs().getInt(LevelLoad::LevelKey, -1), *s.level);
    else
      EXPECT_FALSE(tw.prefs().hasKey(LevelLoad::LevelKey));
    // the scene showing was built again from its file (and so from its save)
    EXPECT_EQ(tw->findObject("LeftBehind"), nullptr);
    EXPECT_NE(tw->findObject("Ground" + std::to_string(s.scene)), nullptr);
    EXPECT_FALSE(LevelLoad::instance()->fading());
    EXPECT_EQ(coverAlpha(), 0.0f);
  }
}

TEST_F(LevelLoadTest, ASavedWorldThatFailsToLoadStartsWorldOneAndKeepsTheSave) {
  tw.prefs().setInt(LevelLoad::LevelKey, 3);
  tw.prefs().setInt("World_3Cash", 1234);
  boot();
  tw.step(2);
  EXPECT_EQ(tw->sceneNumber(), 1);
  EXPECT_EQ(LevelLoad::CurrentLevel, 1);
  EXPECT_EQ(LevelLoad::WorldKey, "World_1");
  LevelLoad::CallSave(false);
  EXPECT_EQ(tw.prefs().getInt(LevelLoad::LevelKey), 3) << "kept for a build that can load it";
  EXPECT_EQ(tw.prefs().getInt("World_3Cash"), 1234);
}

TEST_F(LevelLoadTest, WithoutTheLoadingSceneASwitchLoadsAtOnce) {
  open(1);
  EXPECT_EQ(LevelLoad::instance(), nullptr);
  EXPECT_EQ(LevelLoad::WorldKey, "World_1");
  LevelLoad::LoadLevel(2);
  tw.step();
  EXPECT_EQ(tw->sceneNumber(), 2);
  EXPECT_EQ(LevelLoad::WorldKey, "World_2");
}

TEST_F(LevelLoadTest, FocusLossThenPauseWriteTheSameState) {
  boot();
  SceneObject* o = tw->createObject("Storage");
  Saver* saver = o->addComponent<Saver>();
  tw.step(4);
  tw->broadcastFocus(false);
  const Snapshot afterFocus = snapshot(tw.prefs());
  tw->broadcastPause(true);
  EXPECT_EQ(snapshot(tw.prefs()), afterFocus);
  EXPECT_EQ(saver->saves, 2);  // neither drops the subscriber
  EXPECT_EQ(afterFocus.at("World_SaverValue"), PrefValue{4});
  tw->broadcastFocus(true);  // coming back saves nothing
  tw->broadcastPause(false);
  EXPECT_EQ(saver->saves, 2);
}

TEST_F(LevelLoadTest, QuitTimeIsWrittenOnQuitAndReadBackAtTheNextStart) {
  auto clock = std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-04-02 18:30:00"));
  WallClock::use(clock);
  boot();
  tw->broadcastQuit();
  EXPECT_EQ(tw.prefs().getString(LevelLoad::QuitTimeKey), "2026-04-02 18:30:00");

  // The next start: the game closes (its LevelLoad goes) and the loading scene opens again on the
  // same store, at a later moment.
  auto restart = [&](const char* stored) {
    tw->destroy(&LevelLoad::instance()->object());
    tw.step();
    clock->set(*LocalDateTime::parse("2026-04-03 08:00:00"));
    if (stored)
      tw.prefs().setString(LevelLoad::QuitTimeKey, stored);
    else
      tw.prefs().deleteKey(LevelLoad::QuitTimeKey);
    open(0);
    return LevelLoad::QuitTime().toText();
  };
  EXPECT_EQ(restart("2026-04-02 18:30:00"), "2026-04-02 18:30:00");
  EXPECT_EQ(restart("yesterday"), "2026-04-03 08:00:00") << "unreadable: now";
  EXPECT_EQ(restart("2026-02-30 10:00:00"), "2026-04-03 08:00:00") << "no such day: now";
  EXPECT_EQ(restart(nullptr), "2026-04-03 08:00:00") << "never quit before: now";
}

}  // namespace
}  // namespace tp
