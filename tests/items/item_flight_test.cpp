// Items in flight: one step per frame at the end of the frame, following a moving receiver, landing
// a frame after the time is used up, and the water splash of curved flights.

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "items/item.h"
#include "items/items_module.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

/// An item that records its splashes (as a fish does).
class SplashProbe : public Item {
 public:
  // Holds the height passed with each splash, so tests can check both how many there were and at
  // what level.
  std::vector<float> splashes;
  int reaches = 0;
  void HitWaterSurface(float y) override { splashes.push_back(y); }
  void OnReach() override { ++reaches; }
};

class ItemFlightTest : public ::testing::Test {
 protected:
  ItemFlightTest() {
    resetCoreForNewRun();
    registerItemsTypes(TypeRegistry::global());
    TypeRegistry::global().add<SplashProbe>("SplashProbe");
  }
  ~ItemFlightTest() override { resetCoreForNewRun(); }

  // The duration belongs to the item and not to the GoTo call, so it has to be set before the
  // flight starts.
  SplashProbe* item(const Vec3& at, float duration) {
    SceneObject* o = tw->createObject("Fish");
    o->setPosition(at);
    auto* it = o->addComponent<SplashProbe>();
    it->PickDuration = duration;
    return it;
  }

  TestWorld tw{TP_FIXTURES_DIR "/items"};
};

TEST_F(ItemFlightTest, AFlightUsedUpInOneLongFrameLandsAtTheNextStep) {
  SceneObject* pack = tw->createObject("Pack");
  pack->setPosition(Vec3(4, 1, 0));
  SplashProbe* it = item(Vec3(0), 0.25f);
  int arrivals = 0;
  it->GoTo(
      pack, Vec3(0, 0.5f, 0),
      [&](Item& i) {
        ++arrivals;
        EXPECT_EQ(&i, it);
      },
      0.3f, 0, false);

  tw.step(1, 0.3f);  // longer than the whole flight
  EXPECT_EQ(arrivals, 0) << "placed at the end in this frame, booked at the next step";
  // The pack at (4, 1, 0) plus the offset (0, 0.5, 0) gives (4, 1.5, 0). The item is already there
  // but has no parent yet, since attaching it is part of the landing step.
  EXPECT_NEAR(glm::distance(it->object().position(), Vec3(4, 1.5f, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(it->object().parent(), nullptr);

  tw.step(1);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(it->object().parent(), pack);
  EXPECT_EQ(it->object().localPosition(), Vec3(0, 0.5f, 0));
  EXPECT_FALSE(it->Flying());
  EXPECT_EQ(it->reaches, 0) << "straight flights do not reach";
  tw.step(5);
  EXPECT_EQ(arrivals, 1) << "the callback runs once";
}

TEST_F(ItemFlightTest, FlightsFollowAMovingReceiverAndLandExactlyOnIt) {
  struct Case {
    float apex;  // 0: straight flight with its arc
    bool water;
  };
  for (const Case c : {Case{0, false}, Case{9, false}, Case{9, true}}) {
    SceneObject* hands = tw->createObject("Hands");
    hands->setPosition(Vec3(0, 1, 5));
    hands->setLocalRotation(quatFromEuler(Vec3(0, 90, 0)));  // the offset ignores the receiver's turn
    SplashProbe* it = item(Vec3(0), 0.5f);
    bool arrived = false;
    it->GoTo(
        hands, Vec3(0, 0.2f, 0.3f), [&](Item&) { arrived = true; }, 0, c.apex, c.water);
    int frames = 0;
    // The limit turns a flight that never lands into a failed assertion instead of an endless
    // loop.
    while (!arrived && frames < 120) {
      // The receiver moves before every step, so a flight aimed once at its starting place would
      // miss.
      hands->setPosition(hands->position() + Vec3(0.1f, 0, 0));
      tw.step();
      ++frames;
    }
    ASSERT_TRUE(arrived) << c.apex;
    // 0.5 s is 30 steps and the landing takes one more; the upper bound of 32 allows one extra
    // step for rounding.
    EXPECT_GE(frames, 31) << "30 steps of 1/60 s, then the landing step";
    EXPECT_LE(frames, 32);
    EXPECT_EQ(it->object().parent(), hands);
    EXPECT_EQ(it->object().localPosition(), Vec3(0, 0.2f, 0.3f));
    // Only curved flights report reaching, whether or not they pass through water.
    EXPECT_EQ(it->reaches, c.apex != 0 ? 1 : 0);
  }
}

TEST_F(ItemFlightTest, CurvedFlightsSplashAtMostOnceAndOnlyComingDown) {
  struct Case {
    float startY;
    size_t splashes;
  };
  // Apex 9: the surface is at 4.2. Starting below it (from the sea bed) the item still rises first.
  for (const Case c : {Case{8.0f, 1}, Case{-2.0f, 1}, Case{4.25f, 1}}) {
    SceneObject* tank = tw->createObject("Tank");
    tank->setPosition(Vec3(6, 0, 0));
    // The tank stands at y = 0, below the surface, so each flight has to cross it on the way down.
    // The start at 4.25 is just above the surface at 4.2 and checks that the climb from there does
    // not count.
    SplashProbe* it = item(Vec3(0, c.startY, 0), 0.5f);
    float lowestBefore = 1e9f;
    it->GoTo(tank, Vec3(0), nullptr, 0.3f, 9, true);
    float prevY = c.startY;
    bool splashWhileRising = false;
    // 40 steps cover the 30 of the flight and its landing, with some to spare in which a second
    // splash would show up.
    for (int i = 0; i < 40; ++i) {
      const size_t before = it->splashes.size();
      tw.step();
      const float y = it->object().position().y;
      // A new entry in this step while the item has not come down since the last one means that it
      // splashed on the way up.
      if (it->splashes.size() > before && y >= prevY) splashWhileRising = true;
      lowestBefore = std::min(lowestBefore, y);
      prevY = y;
    }
    EXPECT_EQ(it->splashes.size(), c.splashes) << c.startY;
    EXPECT_FALSE(splashWhileRising) << c.startY;
    if (!it->splashes.empty()) {
      // The splash carries the height of the surface itself, not the item's own height in that
      // frame.
      EXPECT_FLOAT_EQ(it->splashes[0], 9 - Item::kWaterDepthBelowApex);
    }
  }
}

TEST_F(ItemFlightTest, AReplacedOrSwitchedOffFlightNeverCallsBack) {
  SceneObject* a = tw->createObject("A");
  SceneObject* b = tw->createObject("B");
  b->setPosition(Vec3(0, 0, 3));
  SplashProbe* it = item(Vec3(0), 0.2f);
  int first = 0, second = 0;
  it->GoTo(
      a, Vec3(0), [&](Item&) { ++first; }, 0, 0, false);
  // Three steps are 0.05 s of a 0.2 s flight, so the first is still under way when the second
  // replaces it.
  tw.step(3);
  it->GoTo(
      b, Vec3(0), [&](Item&) { ++second; }, 0, 0, false);
  // Half a second is longer than either flight, so a first callback that had survived would have
  // run by now.
  tw.step(30);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(it->object().parent(), b);

  it->GoTo(
      a, Vec3(0), [&](Item&) { ++first; }, 0, 0, false);
  tw.step(2);
  it->object().setActive(false);  // back to its pool mid-flight
  // Switched on again so that a flight merely paused by the switch-off could go on and give itself
  // away.
  it->object().setActive(true);
  tw.step(30);
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(it->Flying());
}

TEST_F(ItemFlightTest, ACallbackThatSendsTheItemOnKeepsTheNewFlight) {
  SceneObject* hop = tw->createObject("Hop");
  SceneObject* tank = tw->createObject("Tank");
  hop->setPosition(Vec3(2, 0, 0));
  tank->setPosition(Vec3(5, 0, 0));
  SplashProbe* it = item(Vec3(0), 0.1f);
  bool landed = false;
  it->GoTo(
      hop, Vec3(0),
      [&](Item& i) {
        i.GoTo(
            tank, Vec3(0, 1, 0), [&](Item&) { landed = true; }, 0, 0, false);
      },
      0, 0, false);
  // The first flight takes 6 steps and lands on about the seventh, so after 8 the second has only
  // just begun.
  tw.step(8);
  EXPECT_TRUE(it->Flying()) << "the second flight is under way, not forgotten";
  // The landing has to finish its own bookkeeping before it calls back; clearing the flight or
  // setting the parent afterwards would undo what the callback started.
  EXPECT_NE(it->object().parent(), hop) << "and not pulled back onto the first receiver";
  // Ten more steps are enough for the remaining 0.1 s flight and its landing step.
  tw.step(10);
  EXPECT_TRUE(landed);
  EXPECT_EQ(it->object().parent(), tank);
}

}  // namespace
}  // namespace tp::test
