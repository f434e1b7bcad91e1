// Stand points: where the circle puts them, how a tank's points are handed out (one shuffled
// order, cycling), the authored lists, and the scene's watch points.

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "customers/customer_manager.h"
#include "customers/customer_stand_point_watch.h"
#include "customers/customers_module.h"
#include "fish/aquarium.h"
#include "fish/customer_stand_point_circle.h"
#include "fish/customer_stand_point_predefined.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

// Fixture shared by the stand-point tests. The core state is reset before each test and again
// after it, while the world member still exists, so nothing class-wide leaks from one test into
// the next. The customer types are registered up front.
class StandPointTest : public ::testing::Test {
 protected:
  StandPointTest() : tw(TP_ASSETS_DIR) {
    resetCoreForNewRun();
    registerCustomersTypes(TypeRegistry::global());
  }
  ~StandPointTest() override { resetCoreForNewRun(); }

  CustomerStandPoint_Circle* circle(int count, float radius, float yaw, const Vec3& at = Vec3(2, 0, -3)) {
    SceneObject* o = tw->createObject("Stands");
    // The object stays inactive until its place, turn, count and radius are set, so the component
    // first wakes with the final values and not its defaults; the points exist only after the step
    // below.
    o->setActive(false);
    o->setPosition(at);
    o->setEulerAngles(Vec3(0, yaw, 0));
    auto* c = o->addComponent<CustomerStandPoint_Circle>();
    c->StandCount = count;
    c->Radius = radius;
    o->setActive(true);
    tw.step();  // onStart
    return c;
  }
  /// A tank that is never switched on: only its identity matters here.
  Aquarium* dormantTank() {
    SceneObject* o = tw->createObject("Tank");
    o->setActive(false);
    return o->addComponent<Aquarium>();
  }

  TestWorld tw;
};

// Degrees from `right` to `dir` about the world vertical, in [0, 360), turning as quatFromEuler does.
float yawFrom(const Vec3& right, const Vec3& dir) {
  // Tries each whole degree in turn. Neighbouring degrees lie about 0.017 apart on the unit
  // circle, so the 1e-3 tolerance lets at most one match. Both vectors must be unit length and
  // horizontal.
  for (int deg = 0; deg < 360; ++deg) {
    const Vec3 r = quatFromEuler(Vec3(0, static_cast<float>(deg), 0)) * right;
    if (glm::length(r - dir) < 1e-3f) return static_cast<float>(deg);
  }
  // No whole degree fits, for example 51.43; the -1 then shows up as an unexpected angle in the
  // caller's comparison.
  return -1;
}

TEST_F(StandPointTest, CirclePointsStandEvenlyRoundTheCentreInWholeDegreeSteps) {
  struct Case {
    int count;
    float radius, yaw;
    int step;  // degrees between neighbours
  };
  // Seven points show the rounding: 360 / 7 is 51.43, cut to 51, so they stand at 0, 51, up to
  // 306, leaving a gap of 54 before the first. One point gives only angle 0. The turned cases
  // expect the same angles, as these are measured from the stand's own right.
  for (const Case c : {Case{4, 2, 0, 90}, Case{4, 2, 30, 90}, Case{7, 1.5f, 0, 51}, Case{1, 3, 45, 360}}) {
    SCOPED_TRACE(::testing::Message() << c.count << " points, radius " << c.radius << ", yaw " << c.yaw);
    CustomerStandPoint_Circle* s = circle(c.count, c.radius, c.yaw);
    const Vec3 centre = s->object().position();
    const Vec3 right = s->object().right();
    ASSERT_EQ(static_cast<int>(s->Points.size()), c.count);
    // A set, because the order of Points is not part of the check; two points on one angle would
    // merge and leave it short of the expected angles.
    std::set<int> angles;
    for (const StandPoint& p : s->Points) {
      const Vec3 out = p.Position - centre;
      EXPECT_NEAR(glm::length(out), c.radius, 1e-4f);
      EXPECT_NEAR(out.y, 0, 1e-5f);
      const Vec3 dir = glm::normalize(out);
      angles.insert(static_cast<int>(std::lround(yawFrom(right, dir))));
      // facing the centre
      EXPECT_LT(glm::length(p.Rotation * Vec3(0, 0, 1) + dir), 1e-4f);
    }
    std::set<int> expected;
    for (int i = 0; i < c.count; ++i) expected.insert(c.step * i);
    EXPECT_EQ(angles, expected);
  }
}

TEST_F(StandPointTest, ATanksPointsAreHandedOutInOneShuffledOrderThenRepeat) {
  std::set<std::vector<int>> orders;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    // Seeded before the stand is built, so each pass draws its order from its own known seed.
    Random::seed(seed);
    CustomerStandPoint_Circle* s = circle(5, 2, 0, Vec3(0));
    const Vec3 right = s->object().right();
    std::vector<int> order;
    for (int i = 0; i < 10; ++i)
      order.push_back(static_cast<int>(std::lround(yawFrom(right, glm::normalize(s->GetPoint().Position)))));
    // the second round repeats the first, which holds every point once
    EXPECT_TRUE(std::equal(order.begin(), order.begin() + 5, order.begin() + 5));
    // Together with the repeat check, five distinct angles in ten draws mean each point came once
    // per round.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 5u);
    orders.insert(std::vector<int>(order.begin(), order.begin() + 5));
    s->object().setActive(false);
  }
  // Five points have 120 orders, so eight seeds may coincide now and then; four different ones are
  // enough, while a fixed order would leave just one.
  EXPECT_GT(orders.size(), 3u) << "the order is shuffled, not the layout's";
}

TEST_F(StandPointTest, PredefinedPointsMoveIntoTheQueueAndLookAtTheHost) {
  Aquarium* host = dormantTank();
  Aquarium* elsewhere = dormantTank();
  SceneObject* o = tw->createObject("Stands");
  o->setActive(false);
  auto* s = o->addComponent<CustomerStandPoint_Predefined>();
  s->Host = host;
  // The first point names no tank and must end up with the host; the second names its own and must
  // keep it.
  s->Authored = {StandPoint(Vec3(1, 0, 0), Vec3(0, 0, 1), nullptr),
                 StandPoint(Vec3(2, 0, 0), Vec3(1, 0, 0), elsewhere)};
  o->setActive(true);
  tw.step();
  EXPECT_TRUE(s->Authored.empty());
  ASSERT_EQ(s->Points.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // Either point may come first, so the expected tank is chosen by the point's x and not by the
    // draw.
    const StandPoint p = s->GetPoint();
    EXPECT_EQ(p.ConnectedAquarium.get(), p.Position.x == 1 ? host : elsewhere);
  }
}

TEST_F(StandPointTest, AStandWithoutPointsStillGivesAPlaceToStand) {
  // With a count of 0 there is nothing to hand out, and GetPoint falls back to the stand object's
  // own position.
  CustomerStandPoint_Circle* s = circle(0, 2, 0, Vec3(4, 0, 1));
  const StandPoint p = s->GetPoint();
  EXPECT_EQ(p.Position, Vec3(4, 0, 1));
}

TEST_F(StandPointTest, WatchPointsGoToTheRegistryAndCycle) {
  SceneObject* m = tw->createObject("Customers");
  auto* registry = m->addComponent<CustomerManager>();
  EXPECT_EQ(registry->GetStand_Watch().ConnectedAquarium.get(), nullptr);  // none yet: a default point

  // The registry is created first, so it is there to receive the points when this stand starts.
  SceneObject* o = tw->createObject("WatchStands");
  o->setActive(false);
  auto* w = o->addComponent<CustomerStandPoint_Watch>();
  for (int i = 0; i < 4; ++i)
    w->Points.emplace_back(Vec3(static_cast<float>(i), 0, 0), Vec3(0, 0, 1), nullptr);
  o->setActive(true);
  tw.step();
  ASSERT_EQ(registry->WatchPoints.size(), 4u);
  std::vector<float> xs;
  // Eight draws from four points make two rounds; x, from 0 to 3, tells the points apart.
  for (int i = 0; i < 8; ++i) xs.push_back(registry->GetStand_Watch().Position.x);
  EXPECT_TRUE(std::equal(xs.begin(), xs.begin() + 4, xs.begin() + 4));
  EXPECT_EQ(std::set<float>(xs.begin(), xs.end()).size(), 4u);
}

TEST_F(StandPointTest, AuthoredPointsReadTheirPlaceFacingAndTank) {
  std::string error;
  ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/customers/stands.json", &error)) << error;
  tw.step();
  auto* stands = tw->findComponent<CustomerStandPoint_Predefined>();
  auto* tank = tw->findComponent<Aquarium>(true);
  ASSERT_TRUE(stands && tank && CustomerManager::Instance());
  ASSERT_EQ(stands->Points.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // A rotated unit vector can equal (-x, 0, 0) only when x is 1 or -1, so the check below fixes
    // each point's distance from the middle line as well as its facing.
    const StandPoint p = stands->GetPoint();
    EXPECT_EQ(p.ConnectedAquarium.get(), tank);
    // each faces the middle line x = 0
    EXPECT_LT(glm::length(p.Rotation * Vec3(0, 0, 1) - Vec3(-p.Position.x, 0, 0)), 1e-4f);
  }
  const StandPoint w = CustomerManager::Instance()->GetStand_Watch();
  EXPECT_EQ(w.Position, Vec3(0, 0, 9));
  EXPECT_LT(glm::length(w.Rotation * Vec3(0, 0, 1) - Vec3(0, 0, -1)), 1e-4f);
}

}  // namespace
}  // namespace tp::test
