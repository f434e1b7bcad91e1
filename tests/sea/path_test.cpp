// The path kit: a follower's steady travelled distance per second across a chain of paths, the
// Bézier way-points of a curved path, and a follower that is handed a poor route (one path,
// zero-long segments, a missing path, no route at all) and must neither crash nor produce NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "sea/path_follower.h"
#include "sea/path_line.h"
#include "sea/path_manager.h"
#include "sea/path_quad_curved.h"
#include "sea/sea_module.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class PathTest : public ::testing::Test {
 protected:
  PathTest() { registerSeaTypes(TypeRegistry::global()); }

  /// A straight path from `a` to `b` (world), its length the distance between them.
  Path_Line* line(const Vec3& a, const Vec3& b) {
    SceneObject* o = tw->createObject("Line");
    auto* p = o->addComponent<Path_Line>();
    SceneObject* s = tw->createObject("Start", o);
    SceneObject* e = tw->createObject("End", o);
    s->setLocalPosition(a);
    e->setLocalPosition(b);
    p->LocalStart = s;
    p->LocalEnd = e;
    p->PathLength = glm::length(b - a);
    return p;
  }
  /// A way-point at `at` facing `yaw` degrees, its handles `depth` metres long.
  SceneObject* point(SceneObject* parent, const Vec3& at, float yaw, float depth) {
    SceneObject* o = tw->createObject("Point", parent);
    o->setPosition(at);
    o->setEulerAngles({0, yaw, 0});
    o->setLocalScale({1, 1, depth});
    return o;
  }
  PathManager* route(const std::vector<Path*>& paths) {
    auto* m = tw->createObject("Paths")->addComponent<PathManager>();
    for (Path* p : paths) m->LevelPaths.emplace_back(p);
    return m;
  }
  PathFollower* follower(float speed) {
    SceneObject* o = tw->createObject("Boat");
    auto* f = o->addComponent<PathFollower>();
    f->MoveSpeed = speed;
    f->OnFinish.add(this, [this] { ++finished; });
    return f;
  }

  TestWorld tw;
  int finished = 0;
};

// 2 m/s over paths of 3 m and 5 m: after 2 s it is 1 m into the second one, and the route's end
// (4 s) is reported once, with the boat standing at the end of the last path.
TEST_F(PathTest, AFollowerCoversItsSpeedInDistanceAndReportsTheEndOnce) {
  Path_Line* a = line({0, 0, 0}, {3, 0, 0});
  Path_Line* b = line({3, 0, 0}, {3, 0, 5});
  route({a, b});
  PathFollower* f = follower(2);
  tw.step();  // starts
  f->Move(true);
  struct Probe {
    int frames;  // of 0.25 s (0.5 m each, exact in floats)
    Vec3 at;
    float distance;
    int finished;
  };
  const Probe probes[] = {
      {2, {1, 0, 0}, 1.0f, 0},     {6, {3, 0, 0}, 0.0f, 0},   // exactly the corner: the second path at 0
      {8, {3, 0, 1}, 1.0f, 0},                                // 2 s
      {15, {3, 0, 4.5f}, 4.5f, 0}, {16, {3, 0, 5}, 0.0f, 1},  // 4 s
      {40, {3, 0, 5}, 0.0f, 1}};
  int done = 0;
  for (const Probe& p : probes) {
    tw.step(p.frames - done, 0.25f);
    done = p.frames;
    const Vec3 pos = f->object().position();
    EXPECT_NEAR(pos.x, p.at.x, 1e-3) << "after " << p.frames << " frames";
    EXPECT_NEAR(pos.z, p.at.z, 1e-3) << "after " << p.frames << " frames";
    EXPECT_NEAR(f->TraveledDistance(), p.distance, 1e-3) << "after " << p.frames << " frames";
    EXPECT_EQ(finished, p.finished) << "after " << p.frames << " frames";
  }
}

// Move(false) holds the boat where it is; Move(true) goes on from the same distance. The boat turns
// towards where it goes, smoothly (not at once) and then all the way.
TEST_F(PathTest, StoppingHoldsTheDistanceAndTheBoatTurnsSmoothlyIntoItsWay) {
  route({line({0, 0, 0}, {0, 0, -100})});
  PathFollower* f = follower(4);
  f->RotationLerpSpeed = 3;
  tw.step();
  f->Move(true);
  tw.step(10, 0.05f);
  EXPECT_NEAR(f->TraveledDistance(), 2.0f, 1e-3);
  const float halfway = glm::dot(f->object().forward(), Vec3(0, 0, -1));
  EXPECT_GT(halfway, -0.99f) << "half a second in, the boat is still turning";
  f->Move(false);
  EXPECT_FALSE(f->IsMoving());
  tw.step(20, 0.05f);
  EXPECT_NEAR(f->TraveledDistance(), 2.0f, 1e-3);
  EXPECT_NEAR(f->object().position().z, -2.0f, 1e-3);
  f->Move(true);
  tw.step(40, 0.05f);
  EXPECT_NEAR(f->TraveledDistance(), 10.0f, 1e-3);
  EXPECT_GT(glm::dot(f->object().forward(), Vec3(0, 0, -1)), 0.999f);
}

// A curved path's points: its way-points at the segment ends, the cubic Bézier of the handles in
// between, a straight segment (handles along it) interpolated linearly, and past the end the last
// way-point.
TEST_F(PathTest, CurvedPathWayPointsFollowTheirHandles) {
  SceneObject* o = tw->createObject("Curve");
  auto* c = o->addComponent<Path_QuadCurved>();
  // segment 0 straight along +x (both handles face +x); segment 1 bends to +z
  SceneObject* p0 = point(o, {0, 0, 0}, 90, 2);
  SceneObject* p1 = point(o, {10, 0, 0}, 90, 2);
  SceneObject* p2 = point(o, {20, 0, 10}, 0, 4);
  c->Points = {p0, p1, p2};
  c->SegmentsLength = {10, 25};
  c->PathLength = 25;
  const Vec3 bent1 = p1->position(), bent2 = p1->position() + Vec3(2, 0, 0), bent3 = Vec3(20, 0, 6),
             bent4 = p2->position();
  struct Case {
    float length;
    Vec3 expected;
    bool linear;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, true},
      {2.5f, {2.5f, 0, 0}, true},  // linear: a quarter of the way, whatever the handles
      {7.5f, {7.5f, 0, 0}, true},
      {10, bent1, false},  // the start of segment 1
      {17.5f, Path_QuadCurved::QuadLerp(bent1, bent2, bent3, bent4, 0.5f), false},
      {25, bent4, false},  // the end
      {40, bent4, false},  // past the end: the last way-point, not back to the start
      {-3, {0, 0, 0}, true},
  };
  for (const Case& k : cases) {
    const Vec3 got = c->GetPoint(k.length);
    EXPECT_NEAR(glm::distance(got, k.expected), 0.0f, 1e-3) << "at " << k.length;
    EXPECT_EQ(c->IsLinear(), k.linear) << "at " << k.length;
  }
  // the Bézier itself: the middle of a symmetric S lies on the line between its ends
  EXPECT_NEAR(glm::distance(Path_QuadCurved::QuadLerp({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, 0.5f),
                            Vec3(0.5f, 0, 0.5f)),
              0.0f, 1e-5);

  // bending a handle of the straight segment by 10 degrees makes it a curve
  p1->setEulerAngles({0, 100, 0});
  c->GetPoint(25);  // another segment first, so the straightness is decided again
  c->GetPoint(5);
  EXPECT_FALSE(c->IsLinear());
  // by 5 degrees it stays straight enough
  p1->setEulerAngles({0, 95, 0});
  c->GetPoint(25);
  c->GetPoint(5);
  EXPECT_TRUE(c->IsLinear());
}

// Poor routes: the boat never leaves the finite world and the end is reported as often as it should.
TEST_F(PathTest, PoorRoutesNeitherCrashNorProduceNaN) {
  enum class Route {
    OnePath,
    ZeroLongPaths,
    MissingPath,
    DestroyedPath,
    NoRoute,
    CurveWithZeroSegment,
    CurveOnePoint
  };
  struct Case {
    Route route;
    int finishes;  // in 3 s at 4 m/s, with ResetData bound to the end (a loop)
    const char* name;
  };
  const Case cases[] = {
      {Route::OnePath, 2, "one path of 5 m"},  // 12 m over a 5 m loop: two ends
      {Route::ZeroLongPaths, 2, "zero-long paths around a 5 m one"},
      {Route::MissingPath, 2, "a missing entry before a 5 m path"},
      {Route::DestroyedPath, 0, "the only path destroyed under the boat"},
      {Route::NoRoute, 0, "no route in the scene"},
      {Route::CurveWithZeroSegment, 2, "a curve with a zero-long segment"},
      {Route::CurveOnePoint, 2, "a curve of one way-point"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestWorld local;
    finished = 0;
    auto mk = [&](const Vec3& a, const Vec3& b) {
      SceneObject* o = local->createObject("Line");
      auto* p = o->addComponent<Path_Line>();
      SceneObject* s = local->createObject("S", o);
      SceneObject* e = local->createObject("E", o);
      s->setLocalPosition(a);
      e->setLocalPosition(b);
      p->LocalStart = s;
      p->LocalEnd = e;
      p->PathLength = glm::length(b - a);
      return p;
    };
    PathManager* m = nullptr;
    if (k.route != Route::NoRoute) m = local->createObject("Paths")->addComponent<PathManager>();
    Path* doomed = nullptr;
    switch (k.route) {
      case Route::OnePath:
        m->LevelPaths = {mk({0, 0, 0}, {5, 0, 0})};
        break;
      case Route::ZeroLongPaths:
        m->LevelPaths = {mk({0, 0, 0}, {0, 0, 0}), mk({0, 0, 0}, {5, 0, 0}), mk({5, 0, 0}, {5, 0, 0})};
        break;
      case Route::MissingPath:
        m->LevelPaths = {Ref<Path>(), mk({0, 0, 0}, {5, 0, 0})};
        break;
      case Route::DestroyedPath:
        doomed = mk({0, 0, 0}, {50, 0, 0});
        m->LevelPaths = {doomed};
        break;
      case Route::NoRoute:
        break;
      case Route::CurveWithZeroSegment:
      case Route::CurveOnePoint: {
        SceneObject* o = local->createObject("Curve");
        auto* c = o->addComponent<Path_QuadCurved>();
        auto pt = [&](const Vec3& at, float depth) {
          SceneObject* q = local->createObject("P", o);
          q->setPosition(at);
          q->setLocalScale({1, 1, depth});
          return q;
        };
        if (k.route == Route::CurveOnePoint) {
          c->Points = {pt({1, 0, 1}, 1)};
          c->SegmentsLength = {};
        } else {
          // way-points 0 and 1 coincide and have no handles: segment 0 is zero-long
          c->Points = {pt({0, 0, 0}, 0), pt({0, 0, 0}, 0), pt({5, 0, 0}, 0)};
          c->SegmentsLength = {0, 5};
        }
        c->PathLength = 5;
        m->LevelPaths = {c};
        break;
      }
    }
    SceneObject* boat = local->createObject("Boat");
    auto* f = boat->addComponent<PathFollower>();
    f->MoveSpeed = 4;
    f->OnFinish.add(this, [this, f] {
      ++finished;
      f->ResetData();
    });
    local.step();
    f->Move(true);
    for (int i = 0; i < 60; ++i) {
      if (i == 10 && doomed) doomed->object().destroy();
      local.step(1, 0.05f);
      ASSERT_TRUE(finite(boat->position())) << "frame " << i;
      ASSERT_TRUE(finite(Vec3(boat->rotation().x, boat->rotation().y, boat->rotation().z))) << "frame " << i;
      ASSERT_TRUE(std::isfinite(f->TraveledDistance())) << "frame " << i;
    }
    EXPECT_EQ(finished, k.finishes);
  }
}

}  // namespace
}  // namespace tp::test
