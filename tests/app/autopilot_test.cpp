// The autopilot: its drag is the inverse of the character's steering, it catches fish in world 1
// through the pointer alone (the same seed without it catches nothing), and a person's touch takes
// over until a few seconds after it lifts.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include <unistd.h>

#include "app/app_session.h"
#include "app/autopilot.h"
#include "app/autopilot_steer.h"
#include "platform/input/input.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

// Only names the folder, it does not create it. The process id keeps test processes running side
// by side apart, and the removal clears what an earlier process with the same id may have left.
fs::path freshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("tp_autopilot_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  return d;
}

// Counts the log lines, one JSON object each, whose "name" begins with the prefix. A log that does
// not exist reads as no lines and gives 0; a line that is not JSON makes parse throw, which fails
// the test.
int eventsNamed(const fs::path& data, const std::string& prefix) {
  int n = 0;
  std::ifstream log(data / "analytics.jsonl");
  for (std::string line; std::getline(log, line);)
    if (!line.empty() && nlohmann::json::parse(line).value("name", "").starts_with(prefix)) ++n;
  return n;
}

// ---- steering ----

struct SteerCase {
  const char* name;
  tp::Vec3 cameraEuler;  // degrees
  tp::Vec3 ground;       // wanted direction
};
void PrintTo(const SteerCase& c, std::ostream* os) {
  *os << c.name;
}

class AutopilotSteer : public ::testing::TestWithParam<SteerCase> {};

// A round trip: the wanted ground direction becomes a drag, the drag goes back through the
// steering, and the result must point the way that was wanted.
TEST_P(AutopilotSteer, TheDragWalksTheCharacterAlongTheWantedDirection) {
  const SteerCase& c = GetParam();
  const tp::Quat view = tp::quatFromEuler(c.cameraEuler);
  const tp::Vec2 drag = tp::dragForGroundDirection(view, c.ground);
  ASSERT_NEAR(glm::length(drag), 1.0f, 1e-4f);
  const tp::Vec3 walked = tp::groundDirectionForDrag(view, drag);
  // The cases give directions of any length, such as (-1, 0, 0.2) at about 1.02, so they are
  // flattened and scaled to 1 before the comparison.
  const tp::Vec3 want = glm::normalize(tp::Vec3(c.ground.x, 0, c.ground.z));
  // Between unit vectors the dot product is the cosine of the angle, so 0.9999 allows them to be
  // about 0.8 degrees apart.
  EXPECT_GT(glm::dot(walked, want), 0.9999f) << walked.x << "," << walked.z;
}

INSTANTIATE_TEST_SUITE_P(Cameras, AutopilotSteer,
                         ::testing::Values(SteerCase{"world1_camera_up_the_beach", {52, 0, 0}, {0, 0, 1}},
                                           SteerCase{"world1_camera_sideways", {52, 0, 0}, {-1, 0, 0.2f}},
                                           SteerCase{
                                               "turned_camera_back_and_left", {40, 135, 0}, {-0.3f, 0, -1}},
                                           SteerCase{"rolled_camera", {30, -60, 20}, {1, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero vector cannot be normalised. The comparison is exact, so a NaN from dividing by the zero
// length would fail here too.
TEST(AutopilotSteerEdge, NoDirectionGivesNoDrag) {
  EXPECT_EQ(tp::dragForGroundDirection(tp::quatFromEuler({52, 0, 0}), {0, 0, 0}), tp::Vec2(0));
}

// ---- catching in world 1 ----

struct CatchCase {
  const char* name;
  bool autoplay;
};
void PrintTo(const CatchCase& c, std::ostream* os) {
  *os << c.name;
}

class AutopilotCatch : public ::testing::TestWithParam<CatchCase> {};

// Both cases share the seed and the frame count and differ only in --autoplay, so any difference
// in catches comes from the autopilot.
TEST_P(AutopilotCatch, FillsTheBackpackThroughThePointerAlone) {
  const CatchCase& c = GetParam();
  const fs::path data = freshDir(c.name);
  const std::string dir = " --data-dir " + data.string();
  ASSERT_EQ(tp::test::runBinary(TP_BINARY, "prefs set player_Level_ int 1" + dir).code, 0);
  // 100 simulated seconds: the start menu, the walk into the sea, five catches.
  const auto game = tp::test::runBinary(
      TP_BINARY, std::string("--headless --seed 3 --frames 6000 --log-level warn") +
                     (c.autoplay ? " --autoplay" : "") + " --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(game.code, 0) << game.out;
  // The colon is part of the prefix, so an event whose name merely starts with the same word is
  // not counted.
  const int catches = eventsNamed(data, "Fish_Catch:");
  if (c.autoplay)
    EXPECT_GE(catches, 5) << "the start capacity is 5: the backpack should have filled";
  else
    EXPECT_EQ(catches, 0) << "nobody touched the screen";
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(World1, AutopilotCatch,
                         ::testing::Values(CatchCase{"autopilot", true}, CatchCase{"nobody", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a person takes over ----

TEST(AutopilotPerson, ATouchTakesOverAndTheAutopilotResumesAfterItLifts) {
  const fs::path data = freshDir("person");
  ASSERT_EQ(tp::test::runBinary(TP_BINARY, "prefs set player_Level_ int 1 --data-dir " + data.string()).code,
            0);
  tp::RunOptions o;
  o.headless = true;
  o.autoplay = true;
  o.seed = 3;
  o.scene = 1;
  o.dataDir = data;
  o.assetsDir = TP_ASSETS_DIR;
  o.ads = "none";
  {
    // The inner block destroys the session before the folder under it is removed.
    tp::AppSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(&error)) << error;
    tp::Autopilot* pilot = session.autopilot();
    ASSERT_NE(pilot, nullptr);
    // Shared with the autopilot: the test keeps this handle and queues the person's moves and
    // touches through it while the session runs.
    auto person = std::make_shared<tp::QueuedInputSource>();
    pilot->setPerson(person);
    // The loop below gives up after 600 of these steps, 10 simulated seconds, so a pilot that
    // never presses fails the assertion instead of hanging.
    const float dt = 1.0f / 60;

    // the autopilot taps the menu away and starts walking: its finger is down
    for (int i = 0; i < 600 && !(tp::Input::pointerHeld() && pilot->eventsProduced() >= 4); ++i)
      session.frame(dt);
    ASSERT_TRUE(tp::Input::pointerHeld()) << pilot->doing();
    // a hovering mouse does not move the autopilot's finger
    person->move({3, 3});
    session.frame(dt);
    EXPECT_NE(tp::Input::pointerPosition(), tp::Vec2(3, 3));

    person->down({100, 120});
    session.frame(dt);
    // Taken after the frame that delivers the touch, so events the autopilot produced up to and
    // during that frame do not count against it.
    const long produced = pilot->eventsProduced();
    EXPECT_TRUE(pilot->personInControl());
    EXPECT_EQ(tp::Input::pointerPosition(), tp::Vec2(100, 120));
    person->move({140, 120});
    for (int i = 0; i < 60; ++i) session.frame(dt);
    EXPECT_EQ(tp::Input::pointerPosition(), tp::Vec2(140, 120)) << "the person's finger is the pointer";
    EXPECT_EQ(pilot->eventsProduced(), produced) << "the autopilot stays out while the person touches";

    person->up();
    // The delay in whole frames, rounded down. The checks sit 30 frames before it and 60 frames
    // after it, so a frame of rounding does not decide the result.
    const int wait = static_cast<int>(tp::AutopilotSettings{}.ResumeAfter / dt);
    for (int i = 0; i < wait - 30; ++i) session.frame(dt);
    EXPECT_EQ(pilot->eventsProduced(), produced) << "still the person's game just after the release";
    for (int i = 0; i < 90; ++i) session.frame(dt);
    EXPECT_FALSE(pilot->personInControl());
    EXPECT_GT(pilot->eventsProduced(), produced) << "plays again a few seconds after the last touch";
    session.quit();
  }
  fs::remove_all(data);
}

}  // namespace
