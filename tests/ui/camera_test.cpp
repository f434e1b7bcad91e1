// The camera rig: the follow's smoothing and bounds, the temporary focus moves with their queue
// behind panels, and the intro that waits above the world for the first touch.

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "core/player_link.h"
#include "game_ui_fixture.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/ui/touch_area.h"
#include "ui/camera_anim_manager.h"
#include "ui/camera_controller.h"
#include "ui/camera_focus_manager.h"
#include "ui/ui_manager.h"

namespace tp::test {
namespace {

/// Just enough of a player for the camera: a body to follow and a record of its input plugs.
class BodyOnly : public Component {};

// Holds what the tests share: a player at (0, 0, -5) and a record of its input plugs. The rig and
// its components stay null until a test calls makeRig, so a test can also look at the scene
// without them.
class CameraTest : public GameUiTest {
 protected:
  CameraTest() {
    player = tw->createObject("Player");
    player->setPosition({0, 0, -5});
    auto* owner = player->addComponent<BodyOnly>();
    // Only the first flag is recorded: false when the player loses its input, true when it gets it
    // back.
    PlayerLink::Attach({.Owner = owner, .Plug = [this](bool in, bool) { plugs.push_back(in); }});
  }
  // The attached plug captures this fixture, so the link is emptied before the fixture goes;
  // otherwise a later call would reach a dead object.
  ~CameraTest() override { PlayerLink::Attach({}); }

  /// The HUD's manager (for panels) and the rig at (0, 17, -17) with its focus manager.
  void makeRig(bool withUi = true) {
    if (withUi) ui = tw->createObject("HUD")->addComponent<UIManager>();
    rig = tw->createObject("CameraRig");
    // With the player at z = -5 this gives the offset (0, 17, -12) that the tests expect. It is
    // set before the first step, so the follow starts from this placement.
    rig->setPosition({0, 17, -17});
    controller = rig->addComponent<CameraController>();
    controller->FollowSpeed = 0.2f;
    focus = rig->addComponent<CameraFocusManager>();
    tw.step();
  }
  Vec3 offset() const { return rig->position() - player->position(); }

  SceneObject* player = nullptr;
  SceneObject* rig = nullptr;
  UIManager* ui = nullptr;
  CameraController* controller = nullptr;
  CameraFocusManager* focus = nullptr;
  std::vector<bool> plugs;
};

TEST_F(CameraTest, TheFollowClosesTheGapWithoutOvershootingAndKeepsItsOffset) {
  makeRig();
  EXPECT_EQ(offset(), Vec3(0, 17, -12)) << "the authored placement gives the offset";
  player->setPosition({6, 0, 10});
  // The player moved by (6, 0, 15), so the goal is now (6, 17, -2) and the first gap is about
  // 16.2.
  float last = glm::length(rig->position() - controller->Goal());
  for (int i = 0; i < 90; ++i) {
    tw.step();
    const float gap = glm::length(rig->position() - controller->Goal());
    EXPECT_LE(gap, last + 1e-4f) << "frame " << i;
    // The goal lies ahead in +z, so a larger z than the goal's would be an overshoot; the small
    // margin absorbs float rounding.
    EXPECT_LE(rig->position().z, controller->Goal().z + 1e-4f) << "never past the goal";
    last = gap;
  }
  EXPECT_LT(last, 0.01f) << "1.5 s is plenty for a 0.2 s smoothing";
  // The same smoothing, checked against its own definition for one step.
  Vec3 v(0);
  const Vec3 next = CameraController::SmoothDamp({0, 0, 0}, {10, 0, 0}, v, 0.2f, 0.02f);
  // The smoothing time of 0.2 s gives ω = 2 / 0.2 = 10, so x = ωΔt = 0.2 and k is about 0.819.
  // From rest, the step lands at 10 - 12 * 0.819, about 0.17.
  const float x = 10 * 0.02f, k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  EXPECT_NEAR(next.x, 10 + (-10 - 10 * 10 * 0.02f) * k, 1e-4f);  // c = -10, s = ωcΔt = -2
}

TEST_F(CameraTest, TheRigStaysInsideTheWorldWhateverItFollows) {
  makeRig();
  controller->KeepInBounds = true;
  // Both bounds have y = 0, yet every case expects the rig at height 17: the limits hold x and z
  // only.
  controller->BoundsMin = {-30, 0, -28};
  controller->BoundsMax = {30, 0, 37};
  struct Case {
    Vec3 target;
    Vec3 rig;
  };
  // The limits apply to the rig, not to its target: a player at z = 200 puts the goal at 200 - 12
  // = 188, which is cut to 37.
  const Case cases[] = {
      {{0, 0, -5}, {0, 17, -17}},    // inside: the plain offset
      {{90, 0, -5}, {30, 17, -17}},  // far out to the side
      {{0, 0, 200}, {0, 17, 37}},    // out to sea
      {{-90, 0, -90}, {-30, 17, -28}},
  };
  for (const Case& c : cases) {
    player->setPosition(c.target);
    // Snap puts the rig on its goal without a step, so the positions can be compared exactly.
    controller->Snap();
    EXPECT_EQ(rig->position(), c.rig) << c.target.x << ", " << c.target.z;
  }
}

TEST_F(CameraTest, AFocusShowsItsTargetThenComesBackToThePlayer) {
  makeRig();
  SceneObject* area = tw->createObject("NewArea");
  area->setPosition({20, 0, 5});
  int arrived = 0;
  // The focus lasts 3 s. The last argument is the delay after a panel closes, which plays no part
  // here because no panel is up.
  focus->SetTemporaryFocus(
      area, [&] { ++arrived; }, 3, 0.2f);
  EXPECT_EQ(plugs, (std::vector<bool>{false})) << "the player stands still while the camera is lent";
  // FollowSpeed is a smoothing time, so the larger value makes the camera slower.
  EXPECT_FLOAT_EQ(controller->FollowSpeed, 0.5f) << "a softer move";
  // The reveal is due at frame 30; looking after 29 and 31 frames brackets it without depending on
  // how the frame times add up.
  tw.step(29);
  EXPECT_EQ(arrived, 0);
  tw.step(2);
  EXPECT_EQ(arrived, 1) << "what the move reveals comes 0.5 s in";
  // 151 frames in, about 2.5 s: the camera has had time to settle and the focus has not yet run
  // out.
  tw.step(120);
  EXPECT_NEAR(rig->position().x, 20, 0.5f) << "the camera is over the area";
  tw.step(40);  // 3 s in: back to the player
  EXPECT_FALSE(focus->Focusing());
  EXPECT_EQ(plugs, (std::vector<bool>{false, true}));
  EXPECT_FLOAT_EQ(controller->FollowSpeed, 0.2f);
  tw.step(180);
  EXPECT_NEAR(glm::length(offset() - Vec3(0, 17, -12)), 0, 0.05f);
}

TEST_F(CameraTest, RequestsBehindAPanelWaitAndTheLastOneRuns) {
  makeRig();
  SceneObject* a = tw->createObject("A");
  SceneObject* b = tw->createObject("B");
  b->setPosition({-20, 0, 0});
  // Raising the event is enough to count as an open panel; no real panel is needed.
  ui->OnOpenPanel(true);
  std::vector<char> shown;
  focus->SetTemporaryFocus(
      a, [&] { shown.push_back('a'); }, 2, 0.2f);
  focus->SetTemporaryFocus(
      b, [&] { shown.push_back('b'); }, 3, 0.4f);  // replaces the first
  tw.step(60);
  EXPECT_FALSE(focus->Focusing()) << "nothing moves while the panel is up";
  EXPECT_TRUE(focus->HasSavedFocus());
  ui->OnOpenPanel(false);
  // The second request's 0.4 s is 24 frames, so 23 and then 2 more bracket it. The first request's
  // 0.2 s would have ended by frame 12, so this also shows whose delay counts.
  tw.step(23);
  EXPECT_FALSE(focus->Focusing()) << "the request waits its after-panel delay";
  tw.step(2);
  EXPECT_TRUE(focus->Focusing());
  tw.step(40);
  // The replaced request's callback is dropped with it, not run late.
  EXPECT_EQ(shown, std::vector<char>{'b'}) << "only one deferred focus is remembered";
}

TEST_F(CameraTest, ATargetThatGoesOrAPanelMidFocusLeavesTheCameraOnThePlayer) {
  makeRig();
  SceneObject* buyer = tw->createObject("Buyer");
  buyer->setPosition({10, 0, 0});
  focus->SetTemporaryFocus(buyer, {}, 3, 0.2f);
  // Ten frames is well inside the 3 s, so only the loss of the target can end this focus.
  tw.step(10);
  tw->destroy(buyer);
  tw.step(2);
  EXPECT_FALSE(focus->Focusing()) << "the buyer left: back to the player at once";
  EXPECT_EQ(controller->Target.get(), player);
  EXPECT_EQ(plugs, (std::vector<bool>{false, true}));

  SceneObject* area = tw->createObject("Area");
  focus->SetTemporaryFocus(area, {}, 1, 0.2f);
  // The focus is already running, so it is not queued; it runs out after its 1 s, which the 70
  // frames below cover.
  ui->OnOpenPanel(true);  // the shop opens while the camera is away
  tw.step(70);
  EXPECT_EQ(controller->Target.get(), player);
  EXPECT_EQ(plugs.back(), false) << "the open panel keeps the input until it closes";
}

TEST_F(CameraTest, WithoutARigWhatAFocusRevealsStillComes) {
  int arrived = 0;
  EXPECT_EQ(CameraFocusManager::Instance(), nullptr);
  // The callers' way when the scene has no rig (CameraFocusLink does the same).
  if (CameraFocusManager* f = CameraFocusManager::Instance())
    f->SetTemporaryFocus(
        nullptr, [&] { ++arrived; }, 1, 0.2f);
  makeRig(false);
  focus->SetTemporaryFocus(
      nullptr, [&] { ++arrived; }, 1, 0.2f);
  // No step has run since the call, so the callback came from inside it, and the player's input
  // was never touched.
  EXPECT_EQ(arrived, 1) << "nothing to show: the reveal comes at once";
  EXPECT_TRUE(plugs.empty());
}

// Adds the intro to the rig: a camera as the rig's child, a touch area and a count of the end
// event. Since the camera has a parent, its waiting place is compared in world space and its
// landing place in local space.
class IntroTest : public CameraTest {
 protected:
  CameraAnimManager& makeIntro() {
    makeRig();
    camera = tw->createObject("MainCamera", rig);
    camera->setLocalEulerAngles({52, 0, 0});
    touch = tw->createObject("Touch")->addComponent<TouchArea>();
    SceneObject* o = tw->createObject("Intro");
    auto* intro = o->addComponent<CameraAnimManager>();
    intro->TargetCamera = camera;
    intro->TouchInput = touch;
    // The curve's last key sets the length of the descent, 1.5 s; being linear, it makes the share
    // of the way equal to the share of the time.
    intro->TransitionCurve = Curve::linear(0, 0, 1.5f, 1);
    CameraAnimManager::OnAnimateEnd.add(this, [this] { ++ended; });
    tw.step(2);  // the set-up runs the frame after the start
    return *intro;
  }
  SceneObject* camera = nullptr;
  TouchArea* touch = nullptr;
  int ended = 0;
};

TEST_F(IntroTest, ALaterLaunchComesDownAtTheFirstTouch) {
  // The stored flag picks the branch: with it set, the touch starts the descent and raises the end
  // event in the same call.
  setBool(tw.prefs(), "SeenMermaid", true);
  CameraAnimManager& intro = makeIntro();
  EXPECT_TRUE(intro.Waiting());
  EXPECT_EQ(camera->position(), intro.CameraStartPos);
  tw.step(30);
  EXPECT_EQ(camera->position(), intro.CameraStartPos) << "it waits for the first touch";
  touch->OnPointerDown(Vec2(270, 480));
  EXPECT_EQ(ended, 1) << "the walk-out starts at once on a later launch";
  int frames = 0;
  while (intro.Descending()) {
    tw.step();
    ++frames;
  }
  EXPECT_EQ(frames, 90) << "1.5 s of curve at 60 frames a second";
  EXPECT_EQ(ended, 1) << "raised once";
  EXPECT_NEAR(glm::length(camera->localPosition() - intro.BasePos()), 0, 1e-4f);
  EXPECT_NEAR(camera->localEulerAngles().x, 52, 0.01f);
}

TEST_F(IntroTest, TheFirstLaunchPlaysTheMermaidThenComesDownRaisingOnTheWay) {
  CameraAnimManager& intro = makeIntro();
  touch->OnPointerDown(Vec2(270, 480));
  EXPECT_TRUE(getBool(tw.prefs(), "SeenMermaid"));
  EXPECT_EQ(ended, 0);
  int waited = 0;
  // The limit ends the wait if the descent never begins, so the check below fails instead of the
  // test hanging.
  while (!intro.Descending() && waited < 1000) {
    tw.step();
    ++waited;
  }
  EXPECT_NEAR(waited, 120, 2) << "the mermaid has her two seconds (after the first-time clip's event)";
  int frames = 1;  // the frame the descent began in has moved the camera already
  while (ended == 0 && intro.Descending()) {
    tw.step();
    ++frames;
  }
  // 70 % of 1.5 s is 1.05 s, and 1.05 * 60 = 63 frames.
  EXPECT_EQ(frames, 63) << "raised at the first frame 70 % of the way down (1.05 s)";
  touch->OnPointerDown(Vec2(270, 480));  // later touches change nothing
  // Only 27 of the 90 frames are left, so this runs past the landing and shows that it does not
  // raise the event again.
  tw.step(60);
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace tp::test
