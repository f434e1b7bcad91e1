// What every customer shares: the registry's counters and their reset on a scene change, picking
// tanks to stand at, and walking: arriving within the stopping distance, turning the body
// smoothly towards where it walks.

#include <algorithm>
#include <map>
#include <vector>

#include "buyer_scene.h"
#include "fish/customer_stand_point.h"
#include "platform/nav/nav_agent.h"

namespace tp::test {
namespace {

/// The smallest customer: walks where it is told.
class Walker : public Customer {
 public:
  void WatchFinished() override {}
};

TEST(CustomerCounters, BuyersMayComeWhileAFishIsFreeAndThereIsRoom) {
  struct Case {
    int fish, requested, buyers, limit;
    int available;
    bool canSpawn;
  };
  for (const Case c : {Case{3, 0, 0, 3, 3, true}, Case{3, 3, 0, 3, 0, false}, Case{3, 1, 3, 3, 2, false},
                       Case{2, 3, 0, 6, -1, false}, Case{1, 0, 5, 6, 1, true}}) {
    SCOPED_TRACE(::testing::Message() << c.fish << " fish, " << c.requested << " requested, " << c.buyers
                                      << "/" << c.limit << " buyers");
    CustomerManager::FishCount = c.fish;
    CustomerManager::FishRequestCount = c.requested;
    CustomerManager::CurrentBuyerCount = c.buyers;
    CustomerManager::BuyerTotalLimit = c.limit;
    EXPECT_EQ(CustomerManager::AvailableFishCount(), c.available);
    EXPECT_EQ(CustomerManager::CanSpawnBuyer(), c.canSpawn);
  }
  CustomerManager::ResetCounters();
}

class CustomerTest : public ShopFloor {
 protected:
  CustomerTest() { TypeRegistry::global().add<Walker>("TestWalker"); }

  /// A walker on the floor at `at`, its body a child.
  Walker* walker(const Vec3& at, float stopping) {
    SceneObject* o = world().createObject("Walker");
    o->setActive(false);
    o->setPosition(at);
    auto* agent = o->addComponent<NavAgent>();
    agent->stoppingDistance = stopping;
    agent->radius = 0.35f;
    SceneObject* body = world().createObject("Graphic", o);
    auto* w = o->addComponent<Walker>();
    w->Graphic = body;
    w->ObjectInitiated();
    o->setActive(true);
    return w;
  }
};

TEST_F(CustomerTest, UnlockedTanksRaiseTheBuyerLimitUntilTheSceneChanges) {
  load(0, 0);
  EXPECT_EQ(CustomerManager::BuyerTotalLimit, 6);
  SceneObject* third = world().instantiate("Aquarium", nullptr, Vec3(0, 0, 12), Quat(1, 0, 0, 0));
  ASSERT_NE(third, nullptr);
  tw.step();
  third->getComponent<Aquarium>()->Unlock(true);
  EXPECT_EQ(CustomerManager::BuyerTotalLimit, 9);
  EXPECT_EQ(registry->AllAquariums.size(), 3u);
  EXPECT_TRUE(registry->CanSpawnSpecial());

  fill(*clown, 2);
  CustomerManager::FishRequestCount = 1;
  CustomerManager::CurrentBuyerCount = 1;
  CustomerManager::BuyerWait = 1;
  LevelLoad::OnSceneChange();
  for (int v : {CustomerManager::FishCount, CustomerManager::FishRequestCount,
                CustomerManager::CurrentBuyerCount, CustomerManager::BuyerTotalLimit,
                CustomerManager::BuyerWait, CustomerManager::LegendaryAquariumLimit()})
    EXPECT_EQ(v, 0);
  EXPECT_FALSE(CustomerManager::CanSpawnBuyer());
}

TEST_F(CustomerTest, BuyersLeavingAfterAResetDoNotDriveTheCountersBelowZero) {
  load(2, 0);
  Customer_Buyer* b = spawn(false, false);
  ASSERT_GT(CustomerManager::FishRequestCount, 0);
  CustomerManager::ResetCounters();  // the scene-change broadcast, with the buyer still out
  b->object().setActive(false);
  EXPECT_EQ(CustomerManager::FishRequestCount, 0);
  EXPECT_EQ(CustomerManager::CurrentBuyerCount, 0);
}

TEST_F(CustomerTest, StandsAreDrawnEvenlyFromTheTanksAndCycleWithinATank) {
  load(1, 1);
  std::map<Aquarium*, std::vector<Vec3>> seen;
  for (int i = 0; i < 600; ++i) {
    const StandPoint p = registry->GetStand(true);
    seen[p.ConnectedAquarium.get()].push_back(p.Position);
  }
  ASSERT_EQ(seen.size(), 2u);
  for (auto& [tank, points] : seen) {
    SCOPED_TRACE(tank->object().name());
    EXPECT_GT(points.size(), 240u);
    EXPECT_LT(points.size(), 360u);
    // the tank's 5 points, one shuffled round after another
    const size_t n = tank->PointManager->Points.size();
    ASSERT_EQ(n, 5u);
    for (size_t i = n; i < points.size(); ++i) EXPECT_EQ(points[i], points[i - n]);
  }

  clown->GetFish()->object().setActive(false);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(registry->GetStand(true).ConnectedAquarium.get(), butterfly);
  butterfly->GetFish()->object().setActive(false);
  EXPECT_FALSE(registry->HasStand(true));
  EXPECT_TRUE(registry->HasStand(false)) << "empty tanks still count for persistent buyers";
}

TEST_F(CustomerTest, ADestinationWithinTheStoppingDistanceCallsBackOnTheFirstTickWithAPath) {
  load(0, 0);
  Walker* w = walker(Vec3(-2, 0, -10), 0.5f);
  tw.step();  // on the mesh
  int calls = 0;
  w->SetDestination(Vec3(-2, 0, -9.7f), [&] { ++calls; });
  EXPECT_TRUE(w->IsMoving);
  tw.step();  // the path is planned after this frame's ticks
  EXPECT_EQ(calls, 0);
  tw.step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(w->IsMoving);
  tw.step(30);
  EXPECT_EQ(calls, 1) << "once only";
}

// Somebody standing on the spot a walker is sent to holds it off for good (the crowd keeps them a
// body apart): after a while without getting closer it is set down there and arrives, once.
TEST_F(CustomerTest, AWalkerJammedShortOfItsSpotIsSetDownThere) {
  load(0, 0);
  Walker* standing = walker(Vec3(6, 0, -10), 0.1f);
  Walker* w = walker(Vec3(-6, 0, -10), 0.1f);
  tw.step();
  const Vec3 spot = standing->object().position();
  int arrivals = 0;
  w->SetDestination(spot, [&] { ++arrivals; });
  // walking the 12 m takes under 4 s; then it stands a body short of the spot
  ASSERT_TRUE(runUntil([&] { return glm::distance(w->object().position(), spot) < 1.0f; }, 6));
  tw.step(60 * 4);
  EXPECT_EQ(arrivals, 0) << "a walker pressing on is not set down at once";
  ASSERT_TRUE(runUntil([&] { return arrivals > 0; }, Customer::kJamSeconds + 2));
  EXPECT_LE(glm::distance(w->object().position(), spot), 0.2f);
  tw.step(120);
  EXPECT_EQ(arrivals, 1) << "once only";
}

TEST_F(CustomerTest, WalksThereTurningItsBodySmoothlyAndCanBeSentOnFromTheCallback) {
  load(0, 0);
  Walker* w = walker(Vec3(-6, 0, -10), 0.1f);
  tw.step();
  const Vec3 a(6, 0, -10), b(6, 0, -4);
  int arrivals = 0;
  w->SetDestination(a, [&] {
    ++arrivals;
    w->SetDestination(b, [&] { ++arrivals; });
  });
  SceneObject* body = w->Graphic.get();
  float largestTurn = 0;
  Quat last = body->localRotation();
  ASSERT_TRUE(runUntil(
      [&] {
        largestTurn =
            std::max(largestTurn,
                     glm::degrees(glm::angle(glm::normalize(glm::inverse(last) * body->localRotation()))));
        last = body->localRotation();
        return arrivals == 2;
      },
      20));
  EXPECT_LE(glm::distance(w->object().position(), b), 0.1f + NavAgent::kArriveDistance + 0.01f);
  // It walked towards +x, then turned a quarter towards +z: never in one jump.
  EXPECT_LT(largestTurn, 30.0f);
  tw.step(60);
  EXPECT_GT(glm::dot(body->localRotation() * Vec3(0, 0, 1), Vec3(0, 0, 1)), 0.95f);
}

}  // namespace
}  // namespace tp::test
