// Trigger reports, as sequences over frames (one physics step each): which object hears what, when.
#include <gtest/gtest.h>

#include <functional>

#include "physics_test_support.h"
#include "platform/physics/trigger_zone.h"

namespace tp::test {
namespace {

using Log = std::vector<std::string>;

// One scenario of the table: a scene, a script that runs before each frame, and the exact log the
// run must leave.
struct Case {
  const char* name;
  // Number of one-step frames to run. The walking case runs 7 although its last report falls in
  // frame 5, so a stray late report would fail it.
  int frames;
  /// Builds the scene, and returns what to do before each frame.
  std::function<std::function<void(int frame)>(PhysicsScene&)> build;
  // The whole log in order, not a subset. Recorder lines start with the frame number; lines pushed
  // by a case's own callbacks have none.
  Log expected;
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}
class TriggerReports : public ::testing::TestWithParam<Case> {};

TEST_P(TriggerReports, ReportInOrder) {
  // Constructing the scene clears the shared log and makes the next frame number 0, so it must
  // come before build. It also outlives the returned script, whose lambdas hold raw pointers into
  // it.
  PhysicsScene s;
  auto before = GetParam().build(s);
  for (int f = 0; f < GetParam().frames; ++f) {
    // The edit comes before the step, so a change made for frame f shows up in reports numbered f.
    before(f);
    s.step();
  }
  EXPECT_EQ(reportLog(), GetParam().expected);
}

// A kinematic ball (radius 0.5) walks along x through a 2 m trigger box at the origin: it overlaps
// the zone at x = -1, 0, 1.
auto walkingBall(PhysicsScene& s, bool trigger = false) {
  SphereCollider* b = s.ball("ball", {-3, 0, 0}, 0.5f, trigger);
  PhysicsScene::body(b, true);
  // The position is computed from f rather than accumulated, so a caller can start partway along
  // the path. At f = 2 the ball spans x = -1.5 to -0.5 and reaches the zone's face at -1; at f = 5
  // it starts at 1.5 and is out.
  return [b](int f) { b->object().setPosition({-3.0f + static_cast<float>(f), 0, 0}); };
}

INSTANTIATE_TEST_SUITE_P(
    Table, TriggerReports,
    ::testing::Values(
        Case{"EnterStayExitToBothSidesAndTheZoneEvents",
             7,
             [](PhysicsScene& s) {
               BoxCollider* z = s.box("zone", {0, 0, 0}, Vec3(2), true);
               // box() has already added a Recorder, so the zone logs its own enter first, then
               // OnEnter, and only then does the ball hear about it.
               auto* tz = z->object().addComponent<TriggerZone>();
               tz->OnEnter.add(
                   tz, [](Collider& o) { reportLog().push_back("OnEnter(" + o.object().name() + ")"); });
               tz->OnExit.add(
                   tz, [](Collider& o) { reportLog().push_back("OnExit(" + o.object().name() + ")"); });
               return walkingBall(s);
             },
             {"2 zone.enter(ball)", "OnEnter(ball)", "2 ball.enter(zone)", "3 zone.stay(ball)",
              "3 ball.stay(zone)", "4 zone.stay(ball)", "4 ball.stay(zone)", "5 zone.exit(ball)",
              "OnExit(ball)", "5 ball.exit(zone)"}},
        Case{"TwoZonesInIdOrder",
             8,
             [](PhysicsScene& s) {
               // Made first although the ball reaches it last: in frame 4 its enter is expected
               // ahead of left's stay, so creation order decides, not the kind of report. It spans
               // x = 1.4 to 3.4, and the ball at x = 1 reaches 1.5.
               s.box("right", {2.4f, 0, 0}, Vec3(2), true);
               s.box("left", {0, 0, 0}, Vec3(2), true);
               return walkingBall(s);
             },
             {"2 left.enter(ball)", "2 ball.enter(left)", "3 left.stay(ball)", "3 ball.stay(left)",
              "4 right.enter(ball)", "4 ball.enter(right)", "4 left.stay(ball)", "4 ball.stay(left)",
              "5 right.stay(ball)", "5 ball.stay(right)", "5 left.exit(ball)", "5 ball.exit(left)",
              "6 right.stay(ball)", "6 ball.stay(right)", "7 right.exit(ball)", "7 ball.exit(right)"}},
        Case{"MovingZoneOverStillBody",
             4,
             [](PhysicsScene& s) {
               SphereCollider* b = s.ball("ball", {0, 0, 0}, 0.5f);
               // Not kinematic, but without gravity, so the ball stays at the origin while the
               // zone, which has no body, jumps onto it for frames 1 and 2.
               PhysicsScene::body(b, false, false);
               BoxCollider* z = s.box("zone", {-5, 0, 0}, Vec3(1), true);
               return [z](int f) { z->object().setPosition({f == 1 || f == 2 ? 0.0f : -5.0f, 0, 0}); };
             },
             {"1 ball.enter(zone)", "1 zone.enter(ball)", "2 ball.stay(zone)", "2 zone.stay(ball)",
              "3 ball.exit(zone)", "3 zone.exit(ball)"}},
        Case{"SwitchedOffColliderLeavesSilentlyAndReturnsWithAnEnter",
             6,
             [](PhysicsScene& s) {
               s.box("zone", {0, 0, 0}, Vec3(4), true);
               SphereCollider* b = s.ball("ball", {0, 0, 0}, 0.5f);
               PhysicsScene::body(b, true);
               return [b](int f) {
                 // No exit is expected in frame 2, and frame 4 brings an enter rather than a stay:
                 // switching off forgets the pair.
                 if (f == 2) b->setEnabled(false);
                 if (f == 4) b->setEnabled(true);
               };
             },
             {"0 zone.enter(ball)", "0 ball.enter(zone)", "1 zone.stay(ball)", "1 ball.stay(zone)",
              "4 zone.enter(ball)", "4 ball.enter(zone)", "5 zone.stay(ball)", "5 ball.stay(zone)"}},
        Case{"DeactivatedObjectLeavesSilentlyAndReturnsWithAnEnter",
             5,
             [](PhysicsScene& s) {
               s.box("zone", {0, 0, 0}, Vec3(4), true);
               SphereCollider* b = s.ball("ball", {0, 0, 0}, 0.5f);
               PhysicsScene::body(b, true);
               return [b](int f) {
                 // Frame 1 is already silent, without a stay or an exit.
                 if (f == 1) b->object().setActive(false);
                 if (f == 3) b->object().setActive(true);
               };
             },
             {"0 zone.enter(ball)", "0 ball.enter(zone)", "3 zone.enter(ball)", "3 ball.enter(zone)",
              "4 zone.stay(ball)", "4 ball.stay(zone)"}},
        Case{"DestroyedObjectLeavesSilently",
             4,
             [](PhysicsScene& s) {
               s.box("zone", {0, 0, 0}, Vec3(4), true);
               SphereCollider* b = s.ball("ball", {0, 0, 0}, 0.5f);
               PhysicsScene::body(b, true);
               return [b, &s](int f) {
                 // Frame 1 still expects a stay, so the object takes part in the step right after
                 // destroy() and is gone from frame 2. The script uses b in frame 1 only, as the
                 // pointer must not be used later.
                 if (f == 1) s.w().destroy(&b->object());
               };
             },
             {"0 zone.enter(ball)", "0 ball.enter(zone)", "1 zone.stay(ball)", "1 ball.stay(zone)"}},
        Case{"ColliderWithoutRigidbodyNeverReportsAgainstScenery",
             7,
             [](PhysicsScene& s) {
               s.box("zone", {0, 0, 0}, Vec3(2), true);
               SphereCollider* b = s.ball("ball", {-3, 0, 0}, 0.5f);
               // The same path as walkingBall, but neither side has a Rigidbody, so the overlaps
               // in frames 2 to 4 must log nothing.
               return [b](int f) { b->object().setPosition({-3.0f + static_cast<float>(f), 0, 0}); };
             },
             {}},
        Case{"TriggerAgainstTriggerWithRigidbody",
             4,
             [](PhysicsScene& s) {
               s.box("zone", {0, 0, 0}, Vec3(2), true);
               auto walk = walkingBall(s, true);
               // Starts two frames into the walk, at x = -1, so the overlap begins in frame 0 and
               // ends in frame 3 at x = 2.
               return [walk](int f) { walk(f + 2); };
             },
             {"0 zone.enter(ball)", "0 ball.enter(zone)", "1 zone.stay(ball)", "1 ball.stay(zone)",
              "2 zone.stay(ball)", "2 ball.stay(zone)", "3 zone.exit(ball)", "3 ball.exit(zone)"}},
        Case{"IgnoredLayersNeverPair",
             4,
             [](PhysicsScene& s) {
               // Also a trigger around the fish, so only the layer matrix, which keeps Fish and
               // Ground apart, explains why it never appears in the log.
               BoxCollider* ground = s.box("ground", {0, 0, 0}, Vec3(4), true);
               ground->object().setLayer(s.layer("Ground"));
               BoxCollider* trig = s.box("zone", {0, 0, 0}, Vec3(4), true);
               trig->object().setLayer(s.layer("Trigger"));
               SphereCollider* fish = s.ball("fish", {0, 0, 0}, 0.5f);
               fish->object().setLayer(s.layer("Fish"));
               PhysicsScene::body(fish, true);
               return [](int) {};
             },
             {"0 zone.enter(fish)", "0 fish.enter(zone)", "1 zone.stay(fish)", "1 fish.stay(zone)",
              "2 zone.stay(fish)", "2 fish.stay(zone)", "3 zone.stay(fish)", "3 fish.stay(zone)"}},
        Case{"CatchZoneOnAChildOfAWalkingBody",
             5,
             [](PhysicsScene& s) {
               SceneObject* player = s.object("player", {-3, 1, 0});
               auto* cap = player->addComponent<CapsuleCollider>();
               cap->setRadius(0.4f);
               auto* rb = player->addComponent<Rigidbody>();
               rb->setUseGravity(false);
               rb->setFreezeRotation(true);
               // Two metres to the side of the capsule, so only this child can reach the coin. The
               // player has no Recorder and logs nothing itself.
               SphereCollider* catchZone = s.ball("catch", {-3, 1, 2}, 0.5f, true, player);
               EXPECT_EQ(catchZone->attachedRigidbody(), rb);
               s.ball("coin", {0, 1, 2}, 0.5f, true);
               // Steps of 1.5 m exceed the 1 m sum of the two radii: the catch is 1.5 m short in
               // frame 1, on the coin in frame 2 and 1.5 m past it in frame 3, hence an exit with
               // no stay between.
               return [player](int f) { player->setPosition({-3.0f + 1.5f * static_cast<float>(f), 1, 0}); };
             },
             {"2 catch.enter(coin)", "2 coin.enter(catch)", "3 catch.exit(coin)", "3 coin.exit(catch)"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tp::test
