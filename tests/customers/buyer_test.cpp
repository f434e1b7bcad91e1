// Buyers on the shop floor: what they take, what they owe, what they drop, and that each visit
// ends with the buyer back in its pool and every counter it moved given back. Every buyer here
// decides through the real watch animation: its EventCall reaches WatchFinished through the body's
// AnimEventManager and the "Customer" host, so a broken route leaves the buyer looking for ever.

#include <vector>

#include "buyer_scene.h"
#include "core/pool_manager.h"
#include "customers/tip.h"
#include "economy/cash.h"
#include "economy/shop_button_values.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/image.h"
#include "ui/animation_player.h"
#include "ui/item_icon.h"

namespace tp::test {
namespace {

using Phase = Customer_Buyer::Phase;

// Runs whole visits on the shop floor fixture. A test loads the floor with a chosen number of fish
// per tank, spawns a buyer, steps frames until it reaches a phase, then serves the till and checks
// the cash stack and the shared counters. Template copies fix how many fish a buyer wants, so the
// amounts owed can be computed from the tank's kind. The counters are static, so a test that loads
// the floor more than once resets them between loads.
class BuyerTest : public ShopFloor {
 protected:
  /// A buyer template that always wants `n` fish, and a pool of `pool` instances.
  TemplateRef wanting(int n, int pool = 8) {
    // Works on a copy of the game's template, so the original stays as it is for tests that spawn
    // it by name.
    nlohmann::json spec = world().assets().findTemplate("Customer_Buyer")->spec;
    for (auto& c : spec["components"])
      if (c["type"] == "Customer_Buyer") {
        // Equal ends of the range leave no room for chance: the wish is n in each visit.
        c["BuyCountRange"] = {n, n};
        c["initialPoolSize"] = pool;
      }
    // Both numbers go into the name, so copies with the same wish but different pool sizes stay
    // apart.
    const std::string name = "Buyer_Wants" + std::to_string(n) + "_" + std::to_string(pool);
    return TemplateRef{world().assets().addTemplate(name, spec), name};
  }
  Customer_Buyer* spawnOf(const TemplateRef& t, bool lookOnce, bool persistent, TemplateRef note = {}) {
    if (!note.target) note = tpl("Cash");
    Customer_Buyer* b = Customer_Buyer::Spawn(t, Vec3(0, 0, -12), note, lookOnce, persistent);
    EXPECT_NE(b, nullptr);
    return b;
  }
  int activeBags(const Customer_Buyer& b) {
    int n = 0;
    // An empty slot counts as no bag; otherwise the bool adds 0 or 1.
    for (auto& bag : b.Tanks) n += bag && bag->activeSelf();
    return n;
  }
  /// Serves the till until the buyer has paid and walked out into its pool.
  bool payAndLeave(Customer_Buyer* b) {
    // The buyer must stand at the till before the player steps in. Each of the two waits gives up
    // after 30 s of game time, and the result is then false.
    if (!reach(b, Phase::AtCashier)) return false;
    serve();
    const bool gone = runUntil([&] { return !b->object().activeSelf(); });
    // While the player stays in the zone, arrivals pay at once. Stepping out makes the next buyer
    // stop at the till again, so a later wait for AtCashier can see that phase.
    cashier->TriggerExit(*player);  // the player walks off again
    return gone;
  }
  void expectCountersBack() {
    EXPECT_EQ(CustomerManager::FishRequestCount, 0);
    EXPECT_EQ(CustomerManager::CurrentBuyerCount, 0);
    EXPECT_EQ(CustomerManager::BuyerWait, 0);
  }
};

TEST_F(BuyerTest, TakesWhatTheTankHoldsAndOwesForThat) {
  load(2, 2);  // four fish free, so the wish of 3 is reserved in full
  Customer_Buyer* b = spawnOf(wanting(3), true, false);
  EXPECT_EQ(b->BuyCount, 3);
  EXPECT_EQ(CustomerManager::FishRequestCount, 3);
  EXPECT_EQ(CustomerManager::CurrentBuyerCount, 1);
  Aquarium* tank = b->CurrentTank();
  ASSERT_TRUE(tank == clown || tank == butterfly);
  Aquarium* other = tank == clown ? butterfly : clown;

  // At its stand it turns to face the tank while it looks.
  ASSERT_TRUE(runUntil([&] { return !b->IsMoving; }));
  // One second of frames, time enough to finish the turn but still within the look.
  tw.step(60);
  ASSERT_EQ(b->phase(), Phase::Looking);
  Vec3 toTank = tank->object().position() - b->object().position();
  toTank.y = 0;
  // Height is dropped so that just the heading counts. A dot product above 0.95 means the body
  // faces the tank to within about 18 degrees.
  EXPECT_GT(glm::dot(b->Graphic->rotation() * Vec3(0, 0, 1), glm::normalize(toTank)), 0.95f);

  ASSERT_TRUE(reach(b, Phase::Queueing));
  EXPECT_EQ(tank->FishCount(), 0);
  EXPECT_EQ(other->FishCount(), 2);
  EXPECT_EQ(activeBags(*b), 2);
  EXPECT_EQ(b->FishPrice, 2 * price(tank->FishType));
  // The whole reservation of 3 is given back although the tank held just 2 fish. Returning the
  // number taken would leave 1 behind and hold a fish back from later buyers.
  EXPECT_EQ(CustomerManager::FishRequestCount, 0);
  EXPECT_EQ(CustomerManager::FishCount, 2);
  // Four fish less the two taken leaves 2, all in the other tank, so one tank is still listed as
  // filled.
  EXPECT_EQ(registry->FilledAquariums.size(), 1u);

  const int before = stack->CashAmount;
  ASSERT_TRUE(payAndLeave(b));
  EXPECT_EQ(stack->CashAmount - before, 2 * price(tank->FishType));
  expectCountersBack();
}

TEST_F(BuyerTest, PersistentBuyerWaitsAtAnEmptyTankUntilTheNextFish) {
  load(0, 0);
  Customer_Buyer* b = spawn(true, true);
  // The wish is capped by the fish free at spawn, here none, yet this buyer still takes one fish
  // later on. BuyCount is therefore no measure of what a persistent buyer ends up buying.
  EXPECT_EQ(b->BuyCount, 0);  // nothing to reserve
  Aquarium* tank = b->CurrentTank();
  ASSERT_NE(tank, nullptr);  // a persistent buyer may pick an empty tank
  ASSERT_TRUE(reach(b, Phase::Waiting));
  ASSERT_NE(b->Warning.get(), nullptr);
  EXPECT_TRUE(b->Warning->object().activeSelf());
  EXPECT_EQ(CustomerManager::BuyerWait, 1);
  tw.step(120);
  EXPECT_EQ(b->phase(), Phase::Waiting) << "it does not give up";

  tank->SpawnADFish(1);
  ASSERT_TRUE(reach(b, Phase::Queueing, 10));
  EXPECT_EQ(CustomerManager::BuyerWait, 0);
  EXPECT_EQ(activeBags(*b), 1);
  EXPECT_EQ(b->FishPrice, price(tank->FishType));
  EXPECT_EQ(tank->FishCount(), 0);
  // The warning is given half a second to go away; it need not vanish in the frame the buyer
  // leaves for the queue.
  tw.step(30);
  EXPECT_FALSE(b->Warning->object().activeSelf());
  ASSERT_TRUE(payAndLeave(b));
  expectCountersBack();
}

TEST_F(BuyerTest, AFishTakenBeforeTheWaitingBuyerIsCalledKeepsItWaitingForTheNext) {
  load(0, 0);
  Customer_Buyer* b = spawn(true, true);
  Aquarium* tank = b->CurrentTank();
  ASSERT_TRUE(reach(b, Phase::Waiting));
  tank->SpawnADFish(1);
  // Someone else takes the fish the moment it is in, before it lands and calls the buyer.
  ASSERT_TRUE(runUntil([&] { return tank->HasFish(); }, 5));
  // Switching the fish's object off is how these tests take a fish out of its tank.
  tank->GetFish()->object().setActive(false);
  tw.step(120);
  EXPECT_EQ(b->phase(), Phase::Waiting);
  // A second fish shows that the missed one did not cost the buyer its place among those the tank
  // calls.
  tank->SpawnADFish(1);
  EXPECT_TRUE(reach(b, Phase::Queueing, 10));
}

TEST_F(BuyerTest, ARecycledBuyerOwesOnlyForItsOwnFish) {
  load(4, 4);  // whichever tanks the two visits pick, each still holds the two fish wanted
  const TemplateRef single = wanting(2, 1);
  Customer_Buyer* first = spawnOf(single, true, false);
  // Remembered while the visit is still running, so the price check does not depend on what
  // CurrentTank gives once the buyer is back in its pool.
  const Aquarium* firstTank = first->CurrentTank();
  ASSERT_TRUE(payAndLeave(first));
  const int afterFirst = stack->CashAmount;
  EXPECT_EQ(afterFirst, 2 * price(firstTank->FishType));

  Customer_Buyer* second = spawnOf(single, true, false);
  ASSERT_EQ(second, first) << "the pool of one hands the same instance out again";
  // Price, bags and watch count must be fresh straight after the spawn, before any frame runs. A
  // leftover price would be charged again on top of the second visit's fish.
  EXPECT_EQ(second->FishPrice, 0);
  EXPECT_EQ(activeBags(*second), 0);
  EXPECT_EQ(second->WatchCount, 1);
  const Aquarium* secondTank = second->CurrentTank();
  ASSERT_TRUE(reach(second, Phase::Queueing));
  EXPECT_EQ(activeBags(*second), 2);
  EXPECT_EQ(second->FishPrice, 2 * price(secondTank->FishType));
  ASSERT_TRUE(payAndLeave(second));
  EXPECT_EQ(stack->CashAmount - afterFirst, 2 * price(secondTank->FishType));
  expectCountersBack();
}

TEST_F(BuyerTest, ABuyerWithNothingToBuyStillQueuesDropsNothingAndLeaves) {
  load(1, 0);
  // Set after load, which fills the tanks. One fish less one promise leaves none free, so the
  // buyer reserves 0 although its tank visibly holds a fish.
  CustomerManager::FishRequestCount = 1;  // the one fish is promised to a buyer still on its way
  Customer_Buyer* b = spawn(true, false);
  EXPECT_EQ(b->BuyCount, 0);
  EXPECT_EQ(b->CurrentTank(), clown);
  ASSERT_TRUE(reach(b, Phase::Queueing));
  EXPECT_EQ(clown->FishCount(), 1) << "it took nothing";
  EXPECT_EQ(activeBags(*b), 0);
  const int notes = stack->NoteCount();
  ASSERT_TRUE(payAndLeave(b));
  EXPECT_EQ(stack->NoteCount(), notes);
  EXPECT_EQ(CustomerManager::CurrentBuyerCount, 0);
  // The shared check for zeroed counters does not fit here: the promise made by hand must survive,
  // and a buyer that reserved nothing must give nothing back.
  EXPECT_EQ(CustomerManager::FishRequestCount, 1) << "the other buyer's promise stands";
}

TEST_F(BuyerTest, AnOrdinaryBuyerWhoseTankWasEmptiedMovesOnOrGoesHome) {
  struct Case {
    const char* what;
    bool otherTankKeepsFish;
  };
  for (const Case c :
       {Case{"another tank has fish: it buys there", true}, Case{"no tank has fish: it goes home", false}}) {
    SCOPED_TRACE(c.what);
    load(1, 1);
    Customer_Buyer* b = spawnOf(wanting(1), true, false);
    // The choice of tank is read, not assumed, so the test holds whichever one the buyer picks.
    Aquarium* first = b->CurrentTank();
    Aquarium* other = first == clown ? butterfly : clown;
    // Persistent buyers took fish nobody had reserved for them.
    first->GetFish()->object().setActive(false);
    if (!c.otherTankKeepsFish) other->GetFish()->object().setActive(false);
    if (c.otherTankKeepsFish) {
      ASSERT_TRUE(reach(b, Phase::Queueing));
      EXPECT_EQ(b->CurrentTank(), other);
      // One look at the emptied tank and one at the other make 2.
      EXPECT_EQ(b->WatchCount, 2);
      EXPECT_EQ(activeBags(*b), 1);
      ASSERT_TRUE(payAndLeave(b));
    } else {
      ASSERT_TRUE(reach(b, Phase::Leaving));
      EXPECT_EQ(activeBags(*b), 0);
      // Going home skips the till, so nobody waits there and no payment is needed before the buyer
      // returns to its pool. Its reservation must still be released, which the counter check after
      // the branches covers.
      EXPECT_EQ(cashier->WaitingCount(), 0);
      ASSERT_TRUE(runUntil([&] { return !b->object().activeSelf(); }));
    }
    expectCountersBack();
    resetAll();
  }
}

TEST_F(BuyerTest, TheBubbleShowsTheKindOfTheTankTheBuyerIsAfter) {
  load(2, 2);
  for (const char* kind : {"Customer_Buyer", "Customer_Buyer_VIP"}) {
    SCOPED_TRACE(kind);
    Customer_Buyer* b = spawn(false, false, kind);
    ASSERT_NE(b->WantsIcon.get(), nullptr) << "the template shows what the buyer wants";
    // A loose image filled by the same icon function serves as the reference, so the test needs no
    // icon names of its own.
    Image expected;
    int checked = 0;
    const bool queued = runUntil([&] {
      if (b->phase() == Phase::Looking && b->CurrentTank()) {
        ShowItemIcon(expected, b->CurrentTank()->FishType, nullptr);
        EXPECT_TRUE(b->WantsIcon->object().activeInHierarchy());
        EXPECT_EQ(b->WantsIcon->icon, expected.icon);
        // Counts the frames compared. Without it the test would pass even if the buyer never
        // showed up as looking at a tank.
        ++checked;
      }
      return b->phase() == Phase::Queueing;
    });
    ASSERT_TRUE(queued);
    EXPECT_GT(checked, 0);
    ShowItemIcon(expected, b->CurrentTank()->FishType, nullptr);
    EXPECT_EQ(b->WantsIcon->icon, expected.icon) << "in the queue it shows the kind in its bags";
    // Guards against a match between two images that were both left at their default icon.
    EXPECT_NE(expected.icon, Image{}.icon) << "the kinds have icons of their own";
    ASSERT_TRUE(payAndLeave(b));
  }
}

TEST_F(BuyerTest, PaysInWholeNotesAndTheRest) {
  struct Case {
    int owed, note;
    std::vector<int> dropped;
  };
  // 250 in notes of 100 gives two whole notes and a rest of 50; 30 in tens leaves no rest, so no
  // empty note may follow; 7 is less than one note and is dropped as a single note of 7.
  for (const Case& c : {Case{250, 100, {100, 100, 50}}, Case{30, 10, {10, 10, 10}}, Case{7, 10, {7}}}) {
    SCOPED_TRACE(c.owed);
    load(1, 1);
    Customer_Buyer* b = spawnOf(wanting(1), true, false, noteOf(c.note));
    ASSERT_TRUE(reach(b, Phase::AtCashier));
    // Overwritten after the fish have set the price and before the player steps in, which is when
    // it is paid out.
    b->FishPrice = c.owed;
    const int first = stack->NoteCount();
    const int before = stack->CashAmount;
    serve();
    ASSERT_TRUE(runUntil([&] { return !b->object().activeSelf(); }));
    std::vector<int> dropped;
    // Notes already on the stack are skipped by starting at the count taken before serving.
    for (int i = first; i < stack->NoteCount(); ++i) dropped.push_back(stack->NoteAt(i)->Value);
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_EQ(stack->CashAmount - before, c.owed);
    resetAll();
  }
}

TEST_F(BuyerTest, AVipThrowsItsTipWhenItBuys) {
  load(2, 2);
  Customer_Buyer* b = spawn(true, false, "Customer_Buyer_VIP");
  ASSERT_TRUE(b->VIP);
  ASSERT_TRUE(reach(b, Phase::Queueing));
  Tip* thrown = nullptr;
  // The tip may appear some frames after the purchase, so it is looked for each frame for up to
  // two seconds.
  ASSERT_TRUE(runUntil(
      [&] {
        for (Tip* t : world().findComponents<Tip>()) thrown = t;
        return thrown != nullptr;
      },
      2));
  EXPECT_EQ(thrown->Value, ShopButton_VIPTip::CurrentVIPTip);
  EXPECT_EQ(thrown->EventName, "Tip");
}

}  // namespace
}  // namespace tp::test

namespace tp::test {
namespace {

TEST_F(BuyerTest, ABusyShopKeepsBuyersFromPilingUp) {
  load(10, 10);
  std::vector<Customer_Buyer*> buyers;
  // Nine buyers enter a third of a second apart, close enough together to compete for the same
  // stands and queue places.
  for (int i = 0; i < 9; ++i) {
    buyers.push_back(spawn(false, false));
    tw.step(20);
  }
  float closest = 1e9f;
  int samples = 0;
  for (int f = 0; f < 60 * 40; ++f) {
    tw.step();
    for (size_t i = 0; i < buyers.size(); ++i)
      for (size_t j = i + 1; j < buyers.size(); ++j) {
        Customer_Buyer* a = buyers[i];
        Customer_Buyer* b = buyers[j];
        // A buyer back in its pool is no longer on the floor, so its position means nothing here.
        if (!a->object().activeSelf() || !b->object().activeSelf()) continue;
        // only buyers standing still count: passing each other closely is fine
        if (glm::length(a->Agent->velocity()) > 0.2f || glm::length(b->Agent->velocity()) > 0.2f) continue;
        const float d = glm::distance(a->object().position(), b->object().position());
        closest = std::min(closest, d);
        ++samples;
      }
  }
  // Without a measured pair, closest would keep its huge starting value and the next check would
  // pass for nothing.
  ASSERT_GT(samples, 0);
  EXPECT_GT(closest, 0.6f);
}

}  // namespace
}  // namespace tp::test
