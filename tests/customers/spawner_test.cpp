// The customer spawner: the regular cycle and its interval, the choice between buyers and
// watchers, VIP and persistent buyers, the tutorial's bunch, the VIP demonstration, the customer
// rush and the special customer's countdown. The customers it sends are recording doubles
// (tests/fixtures/customers/spawner/customer_doubles.json): a buyer kind that only holds its place
// in the registry, and a plain customer kind standing in for watchers and special customers, so
// these tests see exactly what the spawner asked for and nothing of the walk that follows.

#include <algorithm>
#include <string>
#include <vector>

#include "core/player_link.h"
#include "core/timer.h"
#include "customers/customer_buyer.h"
#include "customers/customer_spawner.h"
#include "customers/watch_queue.h"
#include "economy/cash_stack.h"
#include "economy/shop_button_values.h"
#include "fish/aquarium.h"
#include "platform/prefs/prefs_store.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "platform/time/wall_clock.h"
#include "player/player_controller.h"
#include "spawner_scene.h"

namespace tp::test {

/// One customer the spawner sent.
struct Sent {
  std::string kind;  // "buyer", "vip", "watcher", "special"
  bool lookOnce = false;
  bool persistent = false;
  Vec3 pos{0};
  // Game time at the moment of Create. The rush and bunch tests subtract neighbouring entries to
  // check the spacing between customers.
  double time = 0;
  // Compared by address with the template the assets hold; the log does not own it.
  const Template* cash = nullptr;
};
// Entries are in order of creation. The log is global because the doubles are created by the
// spawner and have no link to the test; the fixture empties it before and after each test, and
// tests with several cases clear it themselves.
inline std::vector<Sent> sentLog;

/// A buyer that takes its place among the unpaid buyers and stays where it appeared.
class RecordingBuyer : public Customer_Buyer {
 public:
  static void describe(Schema<RecordingBuyer>& s) { s.base<Customer_Buyer>(); }
  Customer* Create(const Vec3& Pos, const TemplateRef& Cash, bool lookOnce, bool Persistant) override {
    // The qualified call goes straight to Customer, past Customer_Buyer's own behaviour, so the
    // double does not set off on a buyer's walk. That is why the next line has to count the buyer
    // by hand.
    Customer::Create(Pos, Cash, lookOnce, Persistant);
    // This is what fills the room checked by CanSpawnBuyer. The double does not take itself off
    // the count again, so a test must lower it or reset the counters to make room.
    ++CustomerManager::CurrentBuyerCount;
    sentLog.push_back({VIP ? "vip" : "buyer", lookOnce, Persistant, Pos, Time::time, Cash.target});
    return this;
  }
};

/// A watcher or special customer that only says it came.
class RecordingCustomer : public Customer {
 public:
  // Set from the template data, which lets one class play both the watcher and the special
  // customer and still be told apart in the log.
  std::string Kind;
  static void describe(Schema<RecordingCustomer>& s) {
    Customer::describeBase(s);
    s.field("Kind", &RecordingCustomer::Kind);
  }
  Customer* Create(const Vec3& Pos, const TemplateRef& Cash, bool lookOnce, bool Persistant) override {
    Customer::Create(Pos, Cash, lookOnce, Persistant);
    sentLog.push_back({Kind, lookOnce, Persistant, Pos, Time::time, Cash.target});
    return this;
  }
  void WatchFinished() override {}
};

namespace {

// The match is exact: a VIP is logged as "vip" and is not included in count("buyer").
int count(std::string_view kind) {
  return static_cast<int>(
      std::count_if(sentLog.begin(), sentLog.end(), [&](const Sent& s) { return s.kind == kind; }));
}

class SpawnerTest : public CustomersScene {
 protected:
  SpawnerTest() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<RecordingBuyer>("RecordingBuyer");
    r.add<RecordingCustomer>("RecordingCustomer");
    std::string error;
    auto doubles = Assets::readJsonFile(std::string(kSpawnerFixtures) + "/customer_doubles.json", &error);
    EXPECT_TRUE(doubles) << error;
    // Each key in the file becomes a template name and its value the template's body. The
    // recording types are registered above, so their names are known before anything is created
    // from these templates.
    for (auto it = doubles->begin(); it != doubles->end(); ++it)
      tw->assets().addTemplate(it.key(), it.value());
    sentLog.clear();
    // The multiplier is static and outlives a test, and resetAll does not touch it, so it is put
    // back to 1 here and in the destructor.
    ShopButton_VIPChance::CurrentMult = 1;
  }
  ~SpawnerTest() override {
    sentLog.clear();
    ShopButton_VIPChance::CurrentMult = 1;
  }

  /// Loads the promenade with `fish` unreserved fish and room for `limit` unpaid buyers.
  CustomerSpawner& open(int fish, int limit) {
    // The counters are set before loading so that the spawner finds them in place from its first
    // frame. Requests and current buyers are left alone, so a test that opens the scene again
    // calls ResetCounters first; calling it afterwards would wipe the values set here.
    CustomerManager::FishCount = fish;
    CustomerManager::BuyerTotalLimit = limit;
    load("spawner.json");
    EXPECT_NE(CustomerSpawner::Instance(), nullptr);
    return *CustomerSpawner::Instance();
  }
  // Works only after open, since the queue instance comes from the loaded scene.
  void setQueueActive(bool on) { WatchQueue::Instance()->IsQueueActive = on; }
  /// Three unlocked tanks, so special customers may come.
  void unlockThreeTanks() {
    // The tanks go into the registry of the scene now loaded, so this has to be called again after
    // each open that needs them.
    for (int i = 0; i < 3; ++i) {
      SceneObject* o = tw->createObject("Tank" + std::to_string(i));
      o->setActive(false);  // never woken: only counted
      CustomerManager::Instance()->AllAquariums.push_back(o->addComponent<Aquarium>());
    }
  }
  // A second is 60 steps. Adding 0.5 rounds to the nearest step, so 1.4 s gives 84 steps even if
  // the float product falls slightly short.
  void stepSeconds(float s) { tw.step(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(SpawnerTest, TheSpawnerPublishesItsNoteToTheCashPilesWhileItLives) {
  CustomerSpawner& s = open(0, 0);
  ASSERT_TRUE(s.CashTemplate) << "the fixture's spawner has a note";
  // The address is compared, not the content: the piles point at the spawner's own member, so the
  // pointer must be cleared when the spawner goes.
  EXPECT_EQ(CashStack::SceneCashTemplate, &s.CashTemplate);
  tw->destroy(&s.object());
  tw.step();
  EXPECT_EQ(CashStack::SceneCashTemplate, nullptr);
}

TEST_F(SpawnerTest, TheIntervalShrinksByTimePerStandForEveryAvailableFish) {
  struct Case {
    int fish;
    float lo, hi;
  };
  // The rows fit 5 s less 0.5 s per available fish, give or take 1 s: 6 fish give 5 - 3 = 2, so 1
  // to 3. With 12 fish the delay is zero or negative.
  const Case cases[] = {{0, 4, 6}, {6, 1, 3}, {12, -2, 0}};
  CustomerSpawner& s = open(0, 0);
  for (const Case& c : cases) {
    CustomerManager::FishCount = c.fish;
    float lo = 1e9f, hi = -1e9f;
    // The range is 2 s wide, so the 0.1 s margin at each end is 5% of it. With evenly spread
    // draws, 400 of them practically cannot miss either margin.
    for (int i = 0; i < 400; ++i) {
      const float d = s.SpawnDelay();
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    EXPECT_GE(lo, c.lo) << c.fish << " fish";
    EXPECT_LE(hi, c.hi) << c.fish << " fish";
    EXPECT_LT(lo, c.lo + 0.1f) << c.fish << " fish: the whole range is used";
    EXPECT_GT(hi, c.hi - 0.1f) << c.fish << " fish: the whole range is used";
  }
  // Reserved fish are not available.
  CustomerManager::FishCount = 8;
  CustomerManager::FishRequestCount = 2;
  EXPECT_LE(s.SpawnDelay(), 3);
}

TEST_F(SpawnerTest, TwelveAvailableFishSendABuyerEveryFrameWhileThereIsRoom) {
  // With 12 fish the delay is at most 0, so the next cycle is due on the following frame. The
  // limit of 4 is then what stops the buyers.
  open(12, 4);
  for (int frame = 1; frame <= 4; ++frame) {
    tw.step();
    EXPECT_EQ(count("buyer"), frame) << "frame " << frame;
  }
  tw.step(30);
  EXPECT_EQ(count("buyer"), 4) << "no room for a fifth unpaid buyer";
  // The count drops to 3 of 4, which opens exactly one place; the cycle has kept running meanwhile
  // and fills it on the next frame.
  --CustomerManager::CurrentBuyerCount;  // one pays
  tw.step();
  EXPECT_EQ(count("buyer"), 5);
  for (const Sent& s : sentLog) {
    EXPECT_FLOAT_EQ(s.pos.x, 2);
    EXPECT_FLOAT_EQ(s.pos.y, 0);
    EXPECT_GE(s.pos.z, 12 - 1.5f);
    EXPECT_LE(s.pos.z, 12 + 1.5f);
    EXPECT_FALSE(s.lookOnce);
    EXPECT_EQ(s.cash, tw->assets().findTemplate("MoneyPopUp")) << "every buyer gets the cash template";
  }
}

TEST_F(SpawnerTest, TheCycleSendsWhoeverMayComeAndAlwaysReschedules) {
  struct Case {
    int fish, limit;
    bool queue;
    bool buyers, watchers;
  };
  const Case cases[] = {
      {0, 10, false, false, false},                               // no fish, no watch queue: nobody
      {5, 0, false, false, false},                                // no room for buyers
      {0, 10, true, false, true},                                 // only watchers
      {5, 0, true, false, true},    {5, 10, false, true, false},  // only buyers
      {5, 10, true, true, true},                                  // a coin decides each time
  };
  for (const Case& c : cases) {
    sentLog.clear();
    // Buyers counted in the previous case would take up room in this one, so the counters are
    // cleared before open sets the new ones.
    CustomerManager::ResetCounters();
    CustomerSpawner& s = open(c.fish, c.limit);
    setQueueActive(c.queue);
    // Even the slowest case, no fish and up to 6 s between cycles, gets about ten cycles in a
    // minute. Five fish give 1.5 to 3.5 s, so the mixed case has about 17 or more chances to show
    // both kinds.
    stepSeconds(60);
    EXPECT_EQ(count("buyer") > 0, c.buyers) << c.fish << "/" << c.limit << "/" << c.queue;
    EXPECT_EQ(count("watcher") > 0, c.watchers) << c.fish << "/" << c.limit << "/" << c.queue;
    EXPECT_TRUE(s.isInvoking(&CustomerSpawner::Spawn)) << "the next cycle is always pending";
  }
}

TEST_F(SpawnerTest, KindsWithoutATemplateAreSkippedAndTheCycleGoesOn) {
  CustomerSpawner& s = open(5, 10);
  s.Customer_Watcher = {};
  s.Customer_Special = {};
  setQueueActive(true);
  stepSeconds(60);
  EXPECT_GT(count("buyer"), 0) << "buyers still come";
  EXPECT_EQ(count("watcher"), 0);
  EXPECT_EQ(s.SpawnWatcher(), nullptr);
  s.TimerFinished();  // the countdown ran out with no special customer to send
  EXPECT_EQ(count("special"), 0);
  EXPECT_TRUE(s.isInvoking(&CustomerSpawner::Spawn));
}

TEST_F(SpawnerTest, VipChanceIsComparedWithARollOfZeroToNinetyNine) {
  CustomerSpawner& s = open(0, 0);
  s.VIPSpawnChance = tp::Curve::constant(30);
  bool sawVip = false, sawBuyer = false;
  for (uint64_t seed = 0; seed < 300; ++seed) {
    Random::seed(seed);
    // The roll is drawn first, then the same seed is set again so that SpawnBuyer repeats it. This
    // holds only while the VIP roll is the first random number SpawnBuyer draws, and over this
    // same range.
    const int roll = Random::range(0, 100);
    Random::seed(seed);
    sentLog.clear();
    ASSERT_NE(s.SpawnBuyer(false), nullptr);
    ASSERT_EQ(sentLog.size(), 1u);
    EXPECT_EQ(sentLog[0].kind == "vip", roll <= 29) << "roll " << roll;
    (roll <= 29 ? sawVip : sawBuyer) = true;
  }
  EXPECT_TRUE(sawVip && sawBuyer);
  // The chance must exceed the roll: a chance of 30 wins on rolls 0 to 29, which is 30 out of 100,
  // and loses on 30.
  EXPECT_TRUE(CustomerSpawner::RollsVIP(30, 29));
  EXPECT_FALSE(CustomerSpawner::RollsVIP(30, 30));
}

TEST_F(SpawnerTest, VipChanceFollowsTheBuyersSinceTheLastVipAndTheUpgrade) {
  CustomerSpawner& s = open(0, 0);
  // The curve is read at BuyerSpawnCount. Counts 0, 1 and 2 give a chance of 0, so three ordinary
  // buyers come; at 3 the chance is 100, a VIP comes and the count returns to 0.
  s.VIPSpawnChance = tp::Curve({{0, 0}, {2, 0}, {3, 100}});  // certain after three ordinary buyers
  std::string kinds;
  for (int i = 0; i < 8; ++i) kinds += s.SpawnBuyer(false)->VIP ? 'V' : 'b';
  EXPECT_EQ(kinds, "bbbVbbbV");
  EXPECT_EQ(s.BuyerSpawnCount, 0);

  s.SpawnBuyer(false);
  EXPECT_EQ(s.BuyerSpawnCount, 1);
  EXPECT_TRUE(s.SpawnBuyer(true)->VIP) << "forced";
  EXPECT_EQ(s.BuyerSpawnCount, 0);

  // The multiplier scales the curve's value: even once the count reaches 3, 100 * 0 = 0, and no
  // roll from 0 to 99 is below 0.
  ShopButton_VIPChance::CurrentMult = 0;  // the upgrade can take the chance away entirely
  kinds.clear();
  for (int i = 0; i < 6; ++i) kinds += s.SpawnBuyer(false)->VIP ? 'V' : 'b';
  EXPECT_EQ(kinds, "bbbbbb");
}

TEST_F(SpawnerTest, PersistentBuyersComeOnlyOnceAdvertsAreActive) {
  struct Case {
    bool ads;
    int waiting;
    bool persistent;
  };
  const Case cases[] = {{false, 0, false}, {true, 0, true}, {true, 1, false}};
  CustomerSpawner& s = open(0, 0);
  // This curve is read at BuyerWait, the number of persistent buyers already waiting: 100 at none,
  // 0 at one. Each case is therefore certain and needs no seed.
  s.PersitantCustomerChance = tp::Curve({{0, 100}, {1, 0}});  // certain while nobody waits
  // a running tutorial sequencer holds adverts back until its AdActive says otherwise; any running
  // component stands in for it here
  TutorialLink::Attach(&s, nullptr);
  for (const Case& c : cases) {
    TutorialLink::AdActive = c.ads;
    CustomerManager::BuyerWait = c.waiting;
    sentLog.clear();
    s.SpawnBuyer(false);
    ASSERT_EQ(sentLog.size(), 1u);
    EXPECT_EQ(sentLog[0].persistent, c.persistent) << c.ads << "/" << c.waiting;
  }
}

TEST_F(SpawnerTest, RushMixKeepsMostOfTheAvailableFishForBuyers) {
  struct Case {
    int total;
    float share;
    int fish;
    int buyers;
  };
  // The rows fit the smaller of share * fish and 0.7 * total, cut to a whole number and not below
  // 0. For 24 customers and 30 fish that is min(30, 16.8), so 16 buyers; for 20 at share 0.7 with
  // 10 fish it is min(7, 14), so 7.
  const Case cases[] = {{20, 0.7f, 10, 7},  {24, 1.0f, 10, 10}, {20, 1.0f, 30, 14},
                        {24, 1.0f, 30, 16}, {22, 0.85f, 0, 0},  {22, 1.0f, -3, 0}};
  for (const Case& c : cases) {
    const auto mix = CustomerSpawner::RushCounts(c.total, c.share, c.fish);
    EXPECT_EQ(mix.buyers, c.buyers) << c.total << "/" << c.share << "/" << c.fish;
    EXPECT_EQ(mix.buyers + mix.watchers, c.total);
  }
}

TEST_F(SpawnerTest, ARushSendsTwentyToTwentyFourCustomersAFewFramesApart) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    sentLog.clear();
    CustomerManager::ResetCounters();
    Random::seed(seed);
    CustomerSpawner& s =
        open(10, 0);  // no room for the regular cycle's buyers: everything seen is the rush's
    s.CustomerRush();
    EXPECT_TRUE(WatchQueue::Instance()->IsInRush);
    EXPECT_FALSE(s.isInvoking(&CustomerSpawner::Spawn)) << "the regular cycle waits";
    // The longest rush has 24 customers and 23 gaps of at most 0.15 s plus a frame, under 4 s, so
    // 5 s sees it through to the end.
    stepSeconds(5);
    const int total = static_cast<int>(sentLog.size());
    EXPECT_GE(total, 20) << "seed " << seed;
    EXPECT_LE(total, 24) << "seed " << seed;
    // A share between 0.7 and 1 of the 10 fish gives 7 to 10 buyers. The cap of 0.7 * total is at
    // least 14 here and does not come into play.
    EXPECT_GE(count("buyer"), 7) << "seed " << seed;
    EXPECT_LE(count("buyer"), 10) << "seed " << seed;
    EXPECT_EQ(count("buyer") + count("watcher"), total) << "no VIPs in a rush";
    for (size_t i = 1; i < sentLog.size(); ++i) {
      const double gap = sentLog[i].time - sentLog[i - 1].time;
      EXPECT_GE(gap, 0.15 - 1e-4) << "seed " << seed << " #" << i;
      // A wait ends on a frame boundary, so a gap may run up to one frame over 0.15 s; the 1e-4
      // absorbs rounding.
      EXPECT_LE(gap, 0.15 + 1.0 / 60 + 1e-4) << "seed " << seed << " #" << i;
    }
    EXPECT_FALSE(WatchQueue::Instance()->IsInRush);
    EXPECT_FALSE(s.InRush());
    EXPECT_TRUE(s.isInvoking(&CustomerSpawner::Spawn)) << "the regular cycle is back";
  }
}

TEST_F(SpawnerTest, TheTutorialHoldsCustomersBackThenSendsABunch) {
  CustomerSpawner& s = open(2, 10);
  // Three tanks remove the other reason for the special customer to stay away, leaving the
  // tutorial as the one thing holding the countdown back.
  unlockThreeTanks();
  tw.step();            // the scene's onStarts: the spawner's, then the sequencer's
  s.TutorialPrepare();  // the sequencer, at scene start, for a step not yet reached
  // Long enough for several regular cycles, which take 3 to 5 s with 2 fish, and for the 7 s first
  // countdown, so silence here means that both are held.
  stepSeconds(20);
  EXPECT_TRUE(sentLog.empty()) << "nobody before the tutorial reaches the step";
  EXPECT_FALSE(s.SpecialTimer->Running()) << "the special customer waits for the tutorial too";
  EXPECT_EQ(s.EventName(), "Customers1");

  int started = 0, completed = 0;
  s.OnTutorialStart().add(this, [&] { ++started; });
  s.OnTutorialComplete().add(this, [&] { ++completed; });
  s.OnTutorialTargeted();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 1) << "the step is done as soon as the buyers are on their way";
  // One second covers the 0.3 s between the two buyers but ends before the restarted regular cycle
  // can add its own, since 2 fish give a delay of at least 3 s.
  stepSeconds(1);
  ASSERT_EQ(count("buyer"), 2) << "5 asked for, 2 fish available";
  EXPECT_TRUE(sentLog[0].lookOnce && sentLog[1].lookOnce);
  EXPECT_FALSE(sentLog[0].persistent || sentLog[1].persistent);
  EXPECT_NEAR(sentLog[1].time - sentLog[0].time, 0.3, 1.0 / 60 + 1e-4);
  EXPECT_FALSE(s.CanFocus);
  EXPECT_EQ(s.EventName(), "Customers2");
  EXPECT_TRUE(s.isInvoking(&CustomerSpawner::Spawn)) << "the regular cycle starts again";
  EXPECT_TRUE(s.SpecialTimer->Running()) << "and so does the special customer's countdown";

  CustomerManager::FishCount = 10;
  sentLog.clear();
  s.startRoutine(s.BunchSpawnBuyer(5));
  stepSeconds(2);
  // With 10 fish the regular cycle runs at delays of at most 1 s and mixes its own buyers in.
  // Those have lookOnce false, so filtering on the flag leaves just the bunch.
  EXPECT_EQ(std::count_if(sentLog.begin(), sentLog.end(), [](const Sent& e) { return e.lookOnce; }), 3)
      << "later bunches ask for 3";
}

TEST_F(SpawnerTest, TheVipDemonstrationSendsAVipThatTipsAMomentLater) {
  CustomerSpawner& s = open(0, 10);
  s.VIPtutorial();
  EXPECT_TRUE(sentLog.empty()) << "no fish to show: no VIP";

  CustomerManager::FishCount = 1;
  s.VIPtutorial();
  ASSERT_EQ(count("vip"), 1);
  ASSERT_NE(s.Viptut.get(), nullptr);
  auto activeTips = [&] {
    int n = 0;
    // Each active tip adds 1. A tip counts only if its parents are active too, so tips lying
    // inactive in the scene are ignored.
    for (Tip* t : tw->findComponents<Tip>()) n += t->object().activeInHierarchy();
    return n;
  };
  // 84 steps end just before the 90 that make 1.5 s, and the 12 below end just after, so the tip's
  // moment is pinned from both sides.
  stepSeconds(1.4f);
  EXPECT_EQ(activeTips(), 0);
  stepSeconds(0.2f);
  EXPECT_EQ(activeTips(), 1) << "the VIP drops its tip 1.5 s after it came";
}

class SpecialCountdownTest : public SpawnerTest {
 protected:
  // Members are initialised before the constructor body runs, so the clock declared below is ready
  // here. It is installed before any test opens the scene, so a countdown is measured against this
  // fixed time from its start.
  SpecialCountdownTest() { WallClock::use(clock); }
  std::shared_ptr<ManualWallClock> clock =
      std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-03-01 09:00:00"));
};

TEST_F(SpecialCountdownTest, FirstSpecialCustomerAfterSevenSecondsThenEveryFourHours) {
  CustomerSpawner& s = open(0, 0);
  unlockThreeTanks();
  stepSeconds(0.2f);
  Timer& timer = *s.SpecialTimer;
  ASSERT_TRUE(timer.Running());
  EXPECT_EQ(timer.Remaining.Text(), Countdown({0, 0, 7}).Text());
  EXPECT_TRUE(Prefs::hasKey("World_1Timer_SpecialC"));

  // Stepping the world runs the countdown down without moving the manual wall clock. The clock
  // matters later, for time that passes between two openings of the scene.
  stepSeconds(7.1f);  // the countdown ends, and 0.2 s later the special customer comes
  EXPECT_EQ(count("special"), 0);
  stepSeconds(0.3f);
  ASSERT_EQ(count("special"), 1);
  EXPECT_EQ(sentLog[0].pos, Vec3(5, 0, -5)) << "at the special stand";
  EXPECT_FALSE(timer.object().activeSelf());

  // Called by hand because the recording double does not finish a visit itself. It stores that the
  // first special customer has been and starts the long countdown.
  s.SpecialFinished();
  EXPECT_EQ(Prefs::getInt("SpecialCustomer_Timer", -1), 0);
  EXPECT_TRUE(timer.Running());
  EXPECT_EQ(timer.Remaining.Text(), Countdown({4, 0, 0}).Text());

  // The game closes for an hour: the long countdown has gone on meanwhile.
  clock->advance(3600);
  sentLog.clear();
  CustomerManager::ResetCounters();
  // Opening the scene again stands in for a restart: the stored values remain, so the spawner
  // knows that the first special customer is past and the 4 h countdown resumes less the hour the
  // clock moved, at 3 h.
  CustomerSpawner& again = open(0, 0);
  unlockThreeTanks();
  stepSeconds(0.2f);
  EXPECT_FALSE(again.IsFirstSpecial);
  ASSERT_TRUE(again.SpecialTimer->Running());
  EXPECT_EQ(again.SpecialTimer->Remaining.Text(), Countdown({3, 0, 0}).Text());
  EXPECT_TRUE(sentLog.empty());
}

TEST_F(SpecialCountdownTest, AWorldMayAskForItsLaterSpecialCustomersSooner) {
  CustomerSpawner& s = open(0, 0);
  // In seconds: 15 * 60 + 30 = 930, shown as 0:15:30 below. The first countdown is not affected
  // and still takes 7 s, so 7.6 s of stepping is enough for the first special customer.
  s.SpecialWait = 15 * 60 + 30;
  unlockThreeTanks();
  stepSeconds(7.6f);
  ASSERT_EQ(count("special"), 1);
  s.SpecialFinished();
  EXPECT_EQ(s.SpecialTimer->Remaining.Text(), Countdown({0, 15, 30}).Text());
}

TEST_F(SpecialCountdownTest, WithTwoTanksOrFewerTheCountdownWaitsForALevelUpWithAThirdTank) {
  CustomerSpawner& s = open(0, 0);
  PlayerController* player = tw->createObject("Player")->addComponent<PlayerController>();
  stepSeconds(1);
  EXPECT_FALSE(s.SpecialTimer->Running());
  EXPECT_FALSE(s.SpecialTimer->object().activeSelf());
  player->OnFishingLevelIncrease.invoke(1);
  EXPECT_FALSE(s.SpecialTimer->Running()) << "still only two tanks";
  // The spawner learns of the tanks at the next level-up, which is when it checks their number
  // again.
  unlockThreeTanks();
  player->OnFishingLevelIncrease.invoke(2);
  EXPECT_TRUE(s.SpecialTimer->Running());
  EXPECT_EQ(s.SpecialTimer->Remaining.Text(), Countdown({0, 0, 7}).Text());
  // A marker value: if this level-up started the countdown again, it would be back at 7 s instead
  // of staying at 3.
  s.SpecialTimer->Remaining = Countdown{0, 0, 3};
  player->OnFishingLevelIncrease.invoke(3);
  EXPECT_EQ(s.SpecialTimer->Remaining.Text(), Countdown({0, 0, 3}).Text())
      << "started once, then unsubscribed";
  // The link is global while the player belongs to this test's world, so it is emptied before that
  // world goes away.
  PlayerLink::Attach({});
}

}  // namespace
}  // namespace tp::test
