// The till: buyers waiting until the player steps in and then paying in arrival order, arrivals
// paying at once while the player stands there, queue places by index, the first world's guide
// line, and the till as the tutorial step "Cashier1".

#include "customers/cashier.h"
#include "customers/customer_manager.h"
#include "customers/customers_module.h"
#include "customers/entrance_zone.h"
#include "economy/cash_fixture.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace tp::test {
namespace {

// Builds a till by hand from a head point, a glowing zone and a guide line, and drives it by
// calling its trigger and queue methods directly. Buyers are plain callbacks that record their
// index when they pay, so the order in paid is the order of service. Indices are handed out first
// and arrivals reported later, which lets a test hold buyers on the way. The last test uses the
// game's own template and physics instead.
class CashierTest : public CashTest {
 protected:
  CashierTest() {
    registerCustomersTypes(TypeRegistry::global());
    enter(1);
    SceneObject* root = tw->createObject("Cashier");
    head = tw->createObject("Head", root);
    head->setLocalPosition(Vec3(0, 0, 2));
    head->setLocalRotation(quatFromEuler(Vec3(0, 90, 0)));  // the line runs along +x
    SceneObject* zone = tw->createObject("TillZone", root);
    zone->setLocalPosition(Vec3(0, 0, -2));
    glow = zone->addComponent<ParticleSystem>();
    highlight = zone->addComponent<EntranceZone>();
    highlight->MainPs = glow;
    line = tw->createObject("Line")->addComponent<LineRenderer>();
    c = root->addComponent<Cashier>();
    c->StandPoint = head;
    c->StandPS = highlight;
    c->TutorialLine = line;
    c->FillTutorial = true;  // the first world's till: it listens to the tutorial's pointer from its start
    body = tw->createObject("Body")->addComponent<SphereCollider>();
    // Three waiting buyers make a full queue, which the guide line test relies on.
    CustomerManager::BuyerTotalLimit = 3;
    // The frame comes after the wiring, so the cashier starts with its references and FillTutorial
    // already set.
    tw.step();
  }
  // The limit is static and would otherwise carry over into tests that follow.
  ~CashierTest() override { CustomerManager::BuyerTotalLimit = 0; }

  /// A buyer that takes its index now and, when it pays, writes that index to `paid`.
  std::function<void()> buyer(int index) {
    return [this, index] { paid.push_back(index); };
  }

  SceneObject* head = nullptr;
  ParticleSystem* glow = nullptr;
  EntranceZone* highlight = nullptr;
  LineRenderer* line = nullptr;
  Cashier* c = nullptr;
  Collider* body = nullptr;
  std::vector<int> paid;
};

TEST_F(CashierTest, WaitingBuyersPayInArrivalOrderWhenThePlayerStepsIn) {
  struct Case {
    int onTheWay;        // buyers with an index who have not arrived yet
    int base, maxIndex;  // counters after the player stepped in
  };
  // With nobody on the way, paying the three empties the line and both counters return to 0. With
  // one on the way, four indices are out and three have paid, so the base is 3 and the maximum
  // stays 4.
  const Case cases[] = {{0, 0, 0}, {1, 3, 4}};
  for (const Case& k : cases) {
    paid.clear();
    // The previous case leaves the player in the zone, where arrivals would pay at once instead of
    // waiting.
    c->TriggerExit(*body);
    const int first = c->GetCustomerIndex();
    const int second = c->GetCustomerIndex();
    const int third = c->GetCustomerIndex();
    for (int i = 0; i < k.onTheWay; ++i) c->GetCustomerIndex();
    int updates = 0;
    c->OnUpdateQueue.add(this, [&] { ++updates; });
    c->WaitForCashier(buyer(second));  // places are by index, arrival may be in any order
    c->WaitForCashier(buyer(first));
    c->WaitForCashier(buyer(third));
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(c->WaitingCount(), 3);
    EXPECT_TRUE(glow->isPlaying()) << "the highlight shows while somebody waits";

    c->TriggerEnter(*body);
    // Arrival order decides, not index order: the second index came first and pays first.
    EXPECT_EQ(paid, (std::vector<int>{second, first, third}));
    EXPECT_TRUE(c->IsPlayerIn);
    EXPECT_EQ(c->WaitingCount(), 0);
    EXPECT_EQ(c->QueueBaseIndex(), k.base);
    EXPECT_EQ(c->CurrentCustomerMaxIndex(), k.maxIndex);
    EXPECT_FALSE(glow->isPlaying());
    // The three payments of one step-in cause a single notice, not one per buyer.
    EXPECT_EQ(updates, 1) << "buyers still walking re-target";
    // The listener refers to this pass's local counter, so it has to go before the loop body ends.
    c->OnUpdateQueue.remove(this);
    // Clear the rest of the line for the next case.
    for (int i = 0; i < k.onTheWay; ++i) c->WaitForCashier(buyer(-1));
    c->TriggerEnter(*body);
    // Once the last walker has paid, the counters start over at 0; the next case's expected
    // numbers count from there.
    ASSERT_EQ(c->CurrentCustomerMaxIndex(), 0);
  }
}

TEST_F(CashierTest, ABuyerArrivingWhileThePlayerIsInPaysAtOnceAndTheOthersMoveUp) {
  c->TriggerEnter(*body);
  const int a = c->GetCustomerIndex();
  const int b = c->GetCustomerIndex();
  // Base 0 puts index 1 at place 1. After the first payment the base is 1, so the same index maps
  // to place 0.
  EXPECT_EQ(c->GetStandPos(b), c->getPos(1));
  int updates = 0;
  c->OnUpdateQueue.add(this, [&] { ++updates; });
  c->WaitForCashier(buyer(a));
  EXPECT_EQ(paid, std::vector<int>{a});
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(c->GetStandPos(b), c->getPos(0)) << "the next buyer's place is now the head";
  EXPECT_FALSE(glow->isPlaying());

  c->TriggerExit(*body);
  c->WaitForCashier(buyer(b));
  EXPECT_EQ(paid.size(), 1u) << "waits again once the player has left";
  EXPECT_TRUE(glow->isPlaying());
}

TEST_F(CashierTest, QueuePlacesRunAlongTheHeadsForwardAxis) {
  const Vec3 h = head->position();
  EXPECT_LT(glm::length(c->getPos(0) - h), 1e-4f);
  EXPECT_LT(glm::length(c->getPos(-2) - h), 1e-4f) << "a negative place counts as the head";
  // Place 2 lies 3 units along +x, so neighbouring places are 1.5 apart.
  EXPECT_LT(glm::length(c->getPos(2) - (h + Vec3(3, 0, 0))), 1e-4f);
  c->GetCustomerIndex();
  c->GetCustomerIndex();
  const int late = c->GetCustomerIndex();
  c->WaitForCashier(buyer(late));  // arrives while the two before it still walk
  EXPECT_TRUE(paid.empty());
  // Arriving early does not move a buyer forward: index 2 keeps place 2 while indices 0 and 1 are
  // still walking.
  EXPECT_LT(glm::length(c->GetStandPos(late) - (h + Vec3(3, 0, 0))), 1e-4f);
}

TEST_F(CashierTest, TheGuideLineShowsAfterTheDelayOnceTheQueueIsFull) {
  struct Case {
    int level;
    bool pointerActive;
    bool shows;
  };
  // The line needs a level no higher than MaxLevel and no active tutorial pointer. The second case
  // breaks the first condition, the third case the second.
  const Case cases[] = {{1, false, true}, {2, false, false}, {1, true, false}};
  for (const Case& k : cases) {
    c->TriggerEnter(*body);  // an empty queue, no line
    c->TriggerExit(*body);
    c->MaxLevel = 1;
    c->Delay = 2;
    // Clears the link to the previous case's player before a new one with this case's level is
    // attached.
    PlayerLink::Attach({});
    attachPlayer(k.level);
    player->object().setPosition(Vec3(5, 0, 5));
    TutorialLink::IsPointerActive = k.pointerActive;
    for (int i = 0; i < 3; ++i) c->WaitForCashier(buyer(c->GetCustomerIndex()));
    tw.step(100);  // 1.7 s
    EXPECT_FALSE(line->visible) << "not before the delay";
    // 130 frames in all, about 2.2 s, which is past the delay of 2 s.
    tw.step(30);
    EXPECT_EQ(line->visible, k.shows) << "level " << k.level << ", pointer " << k.pointerActive;
    if (k.shows) {
      ASSERT_EQ(line->points.size(), 2u);
      EXPECT_EQ(line->points[0], highlight->object().position());
      EXPECT_EQ(line->points[1], Vec3(5, 0, 5));
      TutorialLink::OnArrowActivate(true);  // the tutorial's own line takes over
      EXPECT_FALSE(line->visible);
      // The arrow merely suspends the line: it comes back while the queue is still waiting.
      TutorialLink::OnArrowActivate(false);
      EXPECT_TRUE(line->visible);
    }
    // Stepping in pays all three, which hides the line and leaves an empty queue for the next
    // case.
    c->TriggerEnter(*body);
    EXPECT_FALSE(line->visible);
    EXPECT_FALSE(c->IsLineVisible());
    TutorialLink::IsPointerActive = false;
  }
}

TEST_F(CashierTest, TheTutorialStepCompletesWhenAPaymentLeavesNobodyQueued) {
  int started = 0, completed = 0;
  c->OnTutorialStart().add(this, [&] { ++started; });
  c->OnTutorialComplete().add(this, [&] { ++completed; });
  c->TutorialPrepare();
  EXPECT_EQ(c->EventName(), "Cashier1");
  c->OnTutorialTargeted();
  const int a = c->GetCustomerIndex();
  const int b = c->GetCustomerIndex();
  c->WaitForCashier(buyer(a));
  EXPECT_EQ(started, 1);
  c->TriggerEnter(*body);
  // One of two indices has paid, so the line is not empty yet. The step completes when the second
  // buyer arrives and pays at once, the player still being in the zone.
  EXPECT_EQ(completed, 0) << "one buyer is still on the way";
  c->WaitForCashier(buyer(b));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(c->EventName(), "Cashier2");
  EXPECT_FALSE(c->TutorialRunning());
  c->WaitForCashier(buyer(c->GetCustomerIndex()));
  // This payment empties the queue as well, but the step is no longer running, so it does not
  // complete twice.
  EXPECT_EQ(completed, 1);
}

TEST_F(CashierTest, TheTemplatesTillZoneTellsTheCashierWhenACarrierStepsInAndOut) {
  // Placed 20 units away from the hand-built till, so a body in one zone does not touch the other.
  SceneObject* till = tw->instantiate("Cashier", nullptr, Vec3(20, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_NE(till, nullptr);
  Cashier* t = till->getComponent<Cashier>();
  ASSERT_NE(t, nullptr);
  // The template must bring these references itself, since no test code fills them in here.
  ASSERT_TRUE(t->StandPoint && t->StandPS && t->TutorialLine);
  tw.step();
  t->WaitForCashier(buyer(t->GetCustomerIndex()));
  SceneObject* walker = carrier(t->StandPS->object().position() + Vec3(0, 0.5f, 0));
  // The step-in is noticed by physics while frames run; no trigger method is called by hand here.
  tw.step(2);
  EXPECT_TRUE(t->IsPlayerIn);
  EXPECT_EQ(paid.size(), 1u);
  walker->setPosition(Vec3(-30, 0, 0));
  tw.step(2);
  EXPECT_FALSE(t->IsPlayerIn);
}

}  // namespace
}  // namespace tp::test
