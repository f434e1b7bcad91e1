// Watchers and their queue on the shop floor: the line lets in as many as the legendary fish allow,
// front first, and moves up a place each time; a watcher that is gone frees its place and its room;
// the tip grows with the points looked from; rush mode skips the line.
#include <algorithm>
#include <vector>

#include "buyer_scene.h"
#include "customers/customer_watcher.h"
#include "customers/tip.h"
#include "customers/watch_queue.h"
#include "fish/aquarium_legendary.h"
#include "fish/tank_calculator_cube.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/trigger_zone.h"

namespace tp::test {
namespace {

class WatcherTest : public ShopFloor {
 protected:
  WatcherTest() { Aquarium_legendary::ResetClassWide(); }
  ~WatcherTest() override { Aquarium_legendary::ResetClassWide(); }

  /// The floor with a queue at (0, 0, 12) facing +z (places run towards -x) and three watch points.
  void open(int maxIndex = 6) {
    load(0, 0);
    SceneObject* q = world().createObject("Queue");
    q->setActive(false);
    q->setPosition(Vec3(6, 0, 12));
    queue = q->addComponent<WatchQueue>();
    queue->MaxIndex = maxIndex;
    q->setActive(true);
    registry->SetWatchStand({StandPoint(Vec3(-4, 0, 2), Vec3(0, 0, 1), nullptr),
                             StandPoint(Vec3(0, 0, 2), Vec3(0, 0, 1), nullptr),
                             StandPoint(Vec3(4, 0, 2), Vec3(0, 0, 1), nullptr)});
    tw.step();
    ASSERT_FALSE(queue->IsQueueActive) << "the floor has no player to open it";
    queue->IsQueueActive = true;
  }

  /// A legendary tank whose WatchPerFish at one fish is `allow`, holding one fish.
  Aquarium_legendary* legendaryAllowing(int allow) {
    SceneObject* o = world().createObject("Legendary");
    o->setActive(false);
    o->setPosition(Vec3(0, 0, 18));
    auto* cube = world().createObject("Water", o)->addComponent<TankCalculator_Cube>();
    cube->Size = Vec3(6, 2, 2);
    o->addComponent<FishSpawner>()->TargetTank = cube;
    auto* a = o->addComponent<Aquarium_legendary>();
    a->MaxCount = 1;
    a->WatchPerFish = {0, allow};
    a->ShowCollected = true;  // stocked by hand here: no pouring zone wanted
    a->Tank = cube;
    o->setActive(true);
    tw.step();
    const Template* dolphin = ItemTypeData::Shared()->GetTemplate(ItemType::Dolphin);
    Fish* f = a->Spawner->Spawn(dolphin, false);
    EXPECT_NE(f, nullptr);
    if (f) a->AddFish(*f);
    return a;
  }

  Customer_Watcher* watcher(std::vector<std::vector<float>> chance) {
    TemplateRef t = tpl("Customer_Watcher");
    Customer* c = Customer::Spawn(t, Vec3(0, 0, -12), tpl("Cash"), false, false);
    auto* w = dynamic_cast<Customer_Watcher*>(c);
    EXPECT_NE(w, nullptr);
    std::vector<Curve::Key> keys;
    for (auto& k : chance) keys.push_back(Curve::Key{k[0], k[1], 0, 0});
    if (w) w->WatchChance = Curve(std::move(keys));
    return w;
  }

  std::vector<Customer_Watcher*> standing() {
    std::vector<Customer_Watcher*> out;
    for (auto& r : queue->CustomersStadingInQueue()) out.push_back(r.get());
    return out;
  }

  WatchQueue* queue = nullptr;
};

TEST_F(WatcherTest, TheLineLetsInWhatTheFishAllowFrontFirstAndMovesUpAPlaceEachTime) {
  open();
  std::vector<Customer_Watcher*> w;
  // Everyone watches one point and then leaves.
  for (int i = 0; i < 4; ++i) {
    w.push_back(watcher({{0, 100}, {1, 0}}));
    tw.step(20);  // they reach their places in arrival order
  }
  ASSERT_TRUE(runUntil([&] { return standing().size() == 4; })) << "all four stand in the line";
  EXPECT_EQ(standing(), w) << "standing in order of reaching their places";
  EXPECT_EQ(queue->CurrentWatchCount(), 0) << "no legendary fish: nobody goes in";

  legendaryAllowing(2);  // one fish allowing two watchers: OnFishCollect lets them in
  EXPECT_EQ(w[0]->phase(), Customer_Watcher::Phase::Watching);
  EXPECT_EQ(w[1]->phase(), Customer_Watcher::Phase::Watching);
  EXPECT_EQ(w[2]->phase(), Customer_Watcher::Phase::Queueing);
  EXPECT_EQ(queue->CurrentWatchCount(), 2);
  ASSERT_EQ(queue->CustomersInQueue().size(), 2u);
  // The two left moved up to places 0 and 1.
  ASSERT_TRUE(runUntil([&] {
    return glm::distance(w[2]->object().position(), queue->PlacePosition(0)) < 0.5f &&
           glm::distance(w[3]->object().position(), queue->PlacePosition(1)) < 0.5f;
  }));
  // The first to finish lets the third in, and the fourth moves to the front.
  ASSERT_TRUE(runUntil([&] { return w[2]->phase() == Customer_Watcher::Phase::Watching; }));
  EXPECT_NE(w[0]->phase() == Customer_Watcher::Phase::Watching &&
                w[1]->phase() == Customer_Watcher::Phase::Watching,
            true)
      << "one of the first two finished first";
  EXPECT_EQ(queue->CurrentWatchCount(), 2);
  ASSERT_EQ(queue->CustomersInQueue().size(), 1u);
  EXPECT_EQ(queue->CustomersInQueue()[0].get(), w[3]);
  ASSERT_TRUE(runUntil([&] { return w[3]->phase() != Customer_Watcher::Phase::Queueing; }));
  ASSERT_TRUE(runUntil(
      [&] {
        return std::ranges::all_of(
            w, [](Customer_Watcher* x) { return x->phase() == Customer_Watcher::Phase::Pooled; });
      },
      60));
  EXPECT_EQ(queue->CurrentWatchCount(), 0) << "every room given back";
}

TEST_F(WatcherTest, TheTipGrowsWithThePointsLookedFromAndIsThrownAsTunnelMoney) {
  open();
  legendaryAllowing(3);
  struct Case {
    std::vector<std::vector<float>> chance;
    int points;
  } cases[] = {
      {{{0, 100}, {1, 100}, {2, 100}, {3, 0}}, 3},
      {{{0, 0}}, 0},  // nothing worth a look: it leaves at once with the base tip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    Customer_Watcher* w = watcher(c.chance);
    w->BaseTip = 10;
    w->PerWatchTip = 5;
    ASSERT_TRUE(runUntil([&] { return w->phase() == Customer_Watcher::Phase::Leaving; }, 40));
    EXPECT_EQ(w->WatchCount, c.points);
    std::vector<Tip*> tips;
    for (Tip* t : world().findComponents<Tip>())
      if (t->object().activeInHierarchy() &&
          glm::distance(t->object().position(), w->object().position()) < 4)
        tips.push_back(t);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->Value, 10 + 5 * c.points);
    EXPECT_EQ(tips[0]->EventName, "Tunnel");
    ASSERT_TRUE(runUntil([&] { return w->phase() == Customer_Watcher::Phase::Pooled; }, 40));
    for (Tip* t : tips) t->object().setActive(false);
  }
  EXPECT_EQ(queue->CurrentWatchCount(), 0);
}

TEST_F(WatcherTest, AWatcherGoneFromTheLineOrFromWatchingGivesItsPlaceAndRoomBack) {
  open();
  std::vector<Customer_Watcher*> w;
  for (int i = 0; i < 3; ++i) {
    w.push_back(watcher({{0, 100}, {1, 100}, {2, 100}, {3, 100}}));
    tw.step(20);
  }
  ASSERT_TRUE(runUntil([&] { return standing().size() == 3; }));
  legendaryAllowing(1);
  ASSERT_EQ(w[0]->phase(), Customer_Watcher::Phase::Watching);
  w[1]->object().setActive(false);  // gone from the line
  ASSERT_EQ(queue->CustomersInQueue().size(), 1u);
  EXPECT_EQ(queue->CustomersInQueue()[0].get(), w[2]);
  EXPECT_FALSE(queue->HasSpace() && queue->CustomersInQueue().size() > 1);
  w[0]->object().setActive(false);  // gone while watching: its room goes to the next
  EXPECT_EQ(w[2]->phase(), Customer_Watcher::Phase::Watching);
  EXPECT_EQ(queue->CurrentWatchCount(), 1);
}

TEST_F(WatcherTest, InRushModeWatchersSkipTheLineAndAreNotCounted) {
  open(1);
  queue->SetToRush(true);
  Customer_Watcher* a = watcher({{0, 100}, {1, 0}});
  Customer_Watcher* b = watcher({{0, 100}, {1, 0}});
  EXPECT_EQ(a->phase(), Customer_Watcher::Phase::Watching);
  EXPECT_EQ(b->phase(), Customer_Watcher::Phase::Watching);
  EXPECT_TRUE(queue->CustomersInQueue().empty());
  EXPECT_TRUE(queue->HasSpace());
  EXPECT_EQ(queue->CurrentWatchCount(), 0);
  ASSERT_TRUE(runUntil([&] { return a->phase() == Customer_Watcher::Phase::Pooled; }, 30));
  EXPECT_EQ(queue->CurrentWatchCount(), 0) << "finishing gives back nothing it never took";
}

}  // namespace
}  // namespace tp::test
