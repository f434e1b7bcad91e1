// The tutorial sequencer: steps one at a time, the pointers each step's type asks for, progress
// per world that survives a restart, analytics per finished step, and adverts from their step.

#include <string>

#include "core/level_load.h"
#include "core/tutorial_link.h"
#include "platform/prefs/prefs_store.h"
#include "worlds/tutorial_manager.h"
#include "worlds_scene.h"

namespace tp::test {

/// A step that starts and finishes when the test says so, and counts its preparations.
class TestStep : public Component, public ITutorialTarget {
 public:
  // The analytics name handed out by EventName(), separate from the object's name that step("A")
  // looks up: the step on object "A" reports as Money1.
  std::string Name;
  TutorialType Kind = TutorialType::Full;
  // Counters rather than flags, because a step listed at two positions can be prepared twice; see
  // the test that expects 2 for "B".
  int prepared = 0, targeted = 0;
  static void describe(Schema<TestStep>& s) {
    s.field("Name", &TestStep::Name).field("Kind", &TestStep::Kind);
  }
  // Fires the same event object that OnTutorialStart() returns, so whoever subscribed there reacts
  // inside this call, with no frame needed.
  void begin() { start_(); }
  void finish() { complete_(); }
  TutorialType Type() const override { return Kind; }
  Vec3 BasePoint() const override { return object().position(); }
  std::string EventName() const override { return Name; }
  Vec2 PointerAreaSize() const override { return Vec2(3, 2); }
  Event<>& OnTutorialStart() override { return start_; }
  Event<>& OnTutorialComplete() override { return complete_; }
  void OnTutorialTargeted() override { ++targeted; }
  void TutorialPrepare() override { ++prepared; }

 private:
  Event<> start_, complete_;
};

namespace {

// Each test follows one order: write any saved progress to Prefs, loadWorld(), makePlayer(), then
// tw.step(), which lets the sequencer start and target its current step. Progress written after
// that first frame would come too late to choose the step it resumes at.
class TutorialTest : public WorldsScene {
 protected:
  // Has to happen before loadWorld(), since the loader can only build component types the registry
  // already knows.
  TutorialTest() { TypeRegistry::global().add<TestStep>("TestStep"); }
  // Looked up on every call instead of being kept: a load brings a new sequencer, and a scene
  // change leaves Instance null.
  TutorialManager* tut() { return TutorialManager::Instance(); }
  TestStep* step(const char* n) { return named<TestStep>(n); }
  // A name the scene does not contain reads as not shown, the same as an object that is switched
  // off.
  bool shown(const char* n) {
    SceneObject* o = tw->findObject(n);
    return o && o->activeSelf();
  }
  void finishCurrent() {
    auto* s = dynamic_cast<TestStep*>(tut()->CurrentStep());
    ASSERT_NE(s, nullptr) << "no step is current";
    s->finish();
  }
};

TEST_F(TutorialTest, WalksTheStepsOneAtATimeWithThePointersEachTypeAsks) {
  loadWorld("tutorial.json", 2);
  makePlayer(Vec3(0, 0, 0), 1);
  tw.step();
  ASSERT_NE(tut(), nullptr);
  EXPECT_EQ(step("A")->targeted, 1);
  EXPECT_EQ(step("B")->targeted, 0) << "only the current step is targeted";
  EXPECT_FALSE(TutorialLink::IsPointerActive) << "nothing shows before the step starts";
  EXPECT_FALSE(TutorialLink::AdActivation()) << "a running tutorial holds adverts back";

  step("A")->begin();
  EXPECT_TRUE(shown("Line") && shown("Marker") && shown("Arrow")) << "Full: line, marker and arrow";
  EXPECT_EQ(tw->findObject("Marker")->position(), Vec3(4, 0.1f, 0));
  // Visibility and the marker's place are checked straight after the start event, but the line's
  // points only after a frame has run.
  tw.step();
  const auto& pts = named<LineRenderer>("Line")->points;
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_NEAR(pts[0].x, 4, 1e-4) << "from the target";
  // The player stands at x = 0 and the target at x = 4, so the end 1.3 m from the player towards
  // it lies at 0 + 1.3.
  EXPECT_NEAR(pts[1].x, 1.3, 1e-4) << "to 1.3 m from the player towards it";

  step("A")->finish();
  // The number is the step's index plus one: "A" at index 0 gives 1, and "D" at index 3 gives 4
  // further down.
  EXPECT_EQ(designEvents("TutorialStep:1_Money1"), 1);
  // The saved value is the count of finished steps, which is also the index of the step to resume
  // at.
  EXPECT_EQ(Prefs::getInt("World_2StepKey"), 1) << "saved after every step, under the world's key";
  EXPECT_FALSE(TutorialLink::IsPointerActive);

  step("B")->begin();
  EXPECT_TRUE(shown("Line") && !shown("Marker") && !shown("Arrow")) << "Line: the line alone";
  step("B")->finish();
  step("C")->begin();
  EXPECT_TRUE(shown("Line") && !shown("Marker") && shown("Arrow")) << "LineArrow: line and arrow";
  TutorialLink::PointerActivation(false);  // a step hides the pointer while it waits
  EXPECT_FALSE(shown("Line") || shown("Arrow"));
  TutorialLink::PointerActivation(true);
  EXPECT_TRUE(shown("Line") && shown("Arrow"));
  step("C")->finish();
  EXPECT_FALSE(TutorialLink::AdActivation()) << "the fourth step (index 3) opens adverts";
  step("D")->begin();
  EXPECT_FALSE(TutorialLink::IsPointerActive) << "None: the pointers stay as they were (hidden)";
  step("D")->finish();
  EXPECT_TRUE(TutorialLink::AdActivation());
  EXPECT_EQ(designEvents("TutorialStep:4_Road"), 1);

  // Position 4 is the same component as position 1, so its start and complete events have to work
  // a second time. Finishing it reaches the end of the five-step list and sets the finished flag.
  step("B")->begin();  // listed twice: the last step
  step("B")->finish();
  EXPECT_EQ(Prefs::getInt("World_2TutorialKey"), 1);
  EXPECT_FALSE(tut()->enabled()) << "a finished tutorial switches its sequencer off";
  EXPECT_TRUE(TutorialLink::AdActivation()) << "no running sequencer: adverts allowed";
}

TEST_F(TutorialTest, EventNumbersCountFromTheOffset) {
  loadWorld("tutorial.json");
  makePlayer(Vec3(0, 0, 0), 1);
  // Set after the load but before the first frame. Index 0 + offset 10 + 1 gives the 11 in the
  // event name.
  tut()->EventIndexOffset = 10;
  tw.step();
  step("A")->begin();
  step("A")->finish();
  EXPECT_EQ(designEvents("TutorialStep:11_Money1"), 1);
  EXPECT_EQ(designEvents("TutorialStep:1_Money1"), 0);
}

TEST_F(TutorialTest, ARestartResumesAtTheSavedStepAndDoesNotPrepareADoneStepAgain) {
  // Four finished steps cover indexes 0 to 3, that is A, B, C and D, leaving only the second "B"
  // at index 4.
  Prefs::setInt("World_1StepKey", 4);
  loadWorld("tutorial.json");
  makePlayer(Vec3(0, 0, 0), 1);
  tw.step();
  EXPECT_TRUE(TutorialLink::AdActivation()) << "restarted at or past AdActivationStep: adverts at once";
  EXPECT_EQ(step("A")->prepared, 0);
  EXPECT_EQ(step("D")->prepared, 0);
  EXPECT_EQ(step("B")->prepared, 0) << "listed at 1 (done) and 4: not prepared again";
  EXPECT_EQ(step("B")->targeted, 1) << "the saved step is targeted again";
  EXPECT_EQ(tut()->CurrentStepIndex(), 4);
}

TEST_F(TutorialTest, ARestartAllowsAdvertsExactlyWhenPlayingOnHadAllowedThem) {
  // The fixture opens adverts once 4 steps are finished. A player who stops after `done` steps and
  // comes back finds adverts as they were when the game closed: never sooner, never later.
  const char* const order[] = {"A", "B", "C", "D", "B"};  // the fixture's list
  // Finds the step by name on each call, because the components from before the reload are gone
  // afterwards.
  auto playStep = [&](int index) {
    TestStep* s = step(order[index]);
    s->begin();
    s->finish();
  };
  // Stops at 4, not 5, so that one step is always left to play after the restart.
  for (int done = 0; done <= 4; ++done) {
    SCOPED_TRACE("steps finished before the restart: " + std::to_string(done));
    // Clearing the step key is enough between passes: the whole list is finished only by the last
    // playStep() of the pass with done = 4, so no earlier pass leaves the finished flag set.
    Prefs::deleteKey("World_1StepKey");
    loadWorld("tutorial.json");
    makePlayer(Vec3(0, 0, 0), 1);
    tw.step();
    bool everOn = TutorialLink::AdActivation();
    EXPECT_FALSE(everOn) << "a fresh world holds adverts back";
    for (int i = 0; i < done; ++i) {
      playStep(i);
      EXPECT_EQ(TutorialLink::AdActivation(), i + 1 >= 4) << "in play, after step " << i + 1;
      // Reads as "if adverts were on before this step, they still are"; while everOn is false it
      // holds trivially.
      EXPECT_TRUE(!everOn || TutorialLink::AdActivation()) << "once on, adverts stay on";
      everOn = TutorialLink::AdActivation();
    }
    ASSERT_EQ(Prefs::getInt("World_1StepKey"), done);

    loadWorld("tutorial.json");  // the restart: the same store, the scene loaded anew
    makePlayer(Vec3(0, 0, 0), 1);
    tw.step();
    ASSERT_EQ(tut()->CurrentStepIndex(), done);
    EXPECT_EQ(TutorialLink::AdActivation(), everOn) << "the restart agrees with playing on";
    playStep(done);
    // With done = 3 this is where the value flips: off after the reload, then on once "D" is
    // finished as the fourth step.
    EXPECT_EQ(TutorialLink::AdActivation(), done + 1 >= 4) << "the first step after the restart";
  }
}

TEST_F(TutorialTest, AFreshWorldPreparesEveryStepNotYetReached) {
  // Only index 0 is done, so indexes 1 to 4 (B, C, D, B) are still to be prepared.
  Prefs::setInt("World_1StepKey", 1);
  loadWorld("tutorial.json");
  makePlayer(Vec3(0, 0, 0), 1);
  tw.step();
  EXPECT_EQ(step("A")->prepared, 0);
  EXPECT_EQ(step("C")->prepared, 1);
  EXPECT_EQ(step("D")->prepared, 1);
  EXPECT_EQ(step("B")->prepared, 2) << "listed at 1 and 4, neither done: each position prepares it";
  EXPECT_FALSE(TutorialLink::AdActivation());
}

TEST_F(TutorialTest, AFinishedWorldNeverShowsTheLine) {
  Prefs::setInt("World_1TutorialKey", 1);
  Prefs::setInt("World_1StepKey", 1);  // fewer than the steps: the finished flag still wins
  loadWorld("tutorial.json");
  makePlayer(Vec3(0, 0, 0), 1);
  // Three frames instead of one, so a line switched on slightly after the start would be noticed
  // too.
  tw.step(3);
  EXPECT_FALSE(tut()->enabled());
  EXPECT_EQ(step("B")->targeted, 0);
  EXPECT_FALSE(shown("Line"));
  EXPECT_TRUE(TutorialLink::AdActivation());
}

TEST_F(TutorialTest, AStepFinishedDuringASceneChangeCountsForItsOwnWorld) {
  loadWorld("tutorial.json", 2);
  makePlayer(Vec3(0, 0, 0), 1);
  tw.step();
  step("A")->begin();
  // the scene change switches the world key before this scene's objects go
  LevelLoad::OnSceneChange();
  LevelLoad::WorldKey = "World_7";
  // The step is reached through the scene, not through Instance, which is already null. The
  // sequencer still hears the event and must save under the key of the world it was started in.
  step("A")->finish();
  EXPECT_EQ(Prefs::getInt("World_2StepKey"), 1);
  EXPECT_FALSE(Prefs::hasKey("World_7StepKey")) << "never under the next scene's key";
  EXPECT_EQ(TutorialManager::Instance(), nullptr) << "the scene change clears Instance";
}

TEST_F(TutorialTest, SceneCheckRefusesAStepThatIsNoStep) {
  std::string error;
  // Calls the loader directly because loadWorld() asserts success. The message has to name both
  // the file and the zero-based list position, here the second entry.
  EXPECT_FALSE(tw->loadSceneFile(std::string(kWorldsFixtures) + "/bad_tutorial.json", &error));
  EXPECT_NE(error.find("bad_tutorial.json"), std::string::npos) << error;
  EXPECT_NE(error.find("TutorialTargets[1]"), std::string::npos) << error;
}

}  // namespace
}  // namespace tp::test
