// Swim time: whole seconds of each swim add up into minutes, each swim's end reports the minute count
// with the fishing level, and the save broadcast writes the two global keys.
#include <string>

#include "core/level_load.h"
#include "platform/prefs/prefs_store.h"
#include "player/character.h"
#include "player/swim_track.h"
#include "player_fixture.h"

namespace tp::test {
namespace {

struct SwimCase {
  float savedSeconds;
  int savedMinutes;
  float swim;  // seconds in the water
  float wantSeconds;
  int wantMinutes;
};

class Swimming : public PlayerTest, public ::testing::WithParamInterface<SwimCase> {};

TEST_P(Swimming, AddsWholeSecondsAndReportsMinutes) {
  const SwimCase& c = GetParam();
  Prefs::setFloat("SwimTime_Sec", c.savedSeconds);
  Prefs::setInt("SWimTime_Min", c.savedMinutes);
  Prefs::setInt("player_Level_", 3);
  SceneObject* player = w().createObject("Player");
  auto* ch = player->addComponent<Character>();
  ch->setEnabled(false);  // states are announced by hand here; no ground test runs
  auto* track = w().createObject("Tracker", player)->addComponent<SwimTrack>();
  tw.step(1, 0.25f);

  ch->OnStateChange(GroundState::Water);
  tw.step(static_cast<int>(c.swim / 0.25f), 0.25f);
  ch->OnStateChange(GroundState::Ground);

  EXPECT_FLOAT_EQ(track->Seconds, c.wantSeconds);
  EXPECT_EQ(track->Minutes, c.wantMinutes);
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].name, "Swim_Time:" + std::to_string(c.wantMinutes) + ":3");
  EXPECT_EQ(analytics->Events()[0].value, 0.0f);

  LevelLoad::CallSave(false);
  EXPECT_FLOAT_EQ(Prefs::getFloat("SwimTime_Sec", -1), c.wantSeconds);
  EXPECT_EQ(Prefs::getInt("SWimTime_Min", -1), c.wantMinutes);
}

INSTANTIATE_TEST_SUITE_P(Swim, Swimming,
                         ::testing::Values(SwimCase{0, 0, 150, 30, 2},     // a single swim of 150 s
                                           SwimCase{50, 1, 150, 20, 4},    // carried over from the saved keys
                                           SwimCase{0, 0, 59.75f, 59, 0},  // part seconds are dropped
                                           SwimCase{59, 7, 1, 0, 8}));

TEST_F(PlayerTest, RepeatedAnnouncementsDoNotRestartASwim) {
  SceneObject* player = w().createObject("Player");
  auto* ch = player->addComponent<Character>();
  ch->setEnabled(false);
  auto* track = w().createObject("Tracker", player)->addComponent<SwimTrack>();
  tw.step(1, 0.25f);
  ch->OnStateChange(GroundState::Water);
  tw.step(40, 0.25f);
  ch->OnStateChange(GroundState::Water);  // announced again: still the same swim
  tw.step(40, 0.25f);
  ch->OnStateChange(GroundState::Void);  // boarding the ship ends it
  ch->OnStateChange(GroundState::Ground);
  EXPECT_FLOAT_EQ(track->Seconds, 20);
  EXPECT_EQ(track->Minutes, 0);
  EXPECT_EQ(analytics->Events().size(), 1u);
}

}  // namespace
}  // namespace tp::test
