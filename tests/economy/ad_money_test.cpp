// The cash offers: the payout's shape, the reward credited once across a kill mid-payout, and the
// chest that waits for the tutorial to allow offers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/ad_money.h"
#include "economy/ad_watch_request.h"
#include "economy/economy_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/trigger_zone.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_module.h"
#include "platform/scene/scene_object.h"
#include "services/ad_manager.h"
#include "services/services_module.h"
#include "services/simulated_ads.h"

namespace tp::test {
namespace {

// Drives a real chest offer through a small test world. load() builds the scene, the player and
// the chest, then subscribes a watcher to cash changes. run() lets the spawn delay and the payout
// pass, and take() walks the offer from the zone's trigger to the Watch button. The tests compare
// the watcher's list, the amount still owed and the saved keys, and saved keys are read only after
// a CallSave.
class SequencerStandIn : public Component {};

/// Records every change of the cash as one payment.
class CashPayments : public Component {
 public:
  // Called after the balance has changed, so the payment is the difference from the previous
  // balance; `last` must hold the starting cash before subscribing, or the first entry would
  // include it.
  void changed() {
    const Money now = CurrencyManager::Instance()->GetAmount(ItemType::Cash);
    payments.push_back(static_cast<int>(now - last));
    last = now;
  }
  std::vector<int> payments;
  Money last = 0;
};

class ADMoneyTest : public EconomyTest {
 protected:
  ADMoneyTest() {
    // These are statics that outlive a test: an amount still owed or an attached sequencer from an
    // earlier test would change this one's payments or block its chest.
    AdManager::Reset();
    ADMoney::ResetForNewRun();
    Purchase::Reset();
    TutorialLink::Reset();
    Services::useAds(ads);
    registerRenderTypes(TypeRegistry::global());
    registerPhysicsTypes(TypeRegistry::global());
    installPhysics(tw.world());
    installServices(tw.world());
  }
  ~ADMoneyTest() override {
    AdManager::Reset();
    ADMoney::ResetForNewRun();
    TutorialLink::Reset();
  }

  /// The offers' HUD, a player of fishing level 2 and a chest worth `base` + 2 x `perLevel`.
  Chest* load(int base, int perLevel = 0) {
    std::string error;
    EXPECT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/offers.json", &error)) << error;
    attachPlayer(2);
    player->object().setTag("Carrier");
    body = player->object().addComponent<BoxCollider>();
    SceneObject* o = tw->createObject("Chest");
    // Kept inactive until the children and fields are in place, so the chest first becomes active
    // complete; it finds its Zone by itself, as nothing here assigns it.
    o->setActive(false);
    tw->createObject("Prop", o);
    SceneObject* zone = tw->createObject("Zone", o);
    zone->addComponent<BoxCollider>()->setTrigger(true);
    zone->addComponent<TriggerZone>();
    auto* c = o->addComponent<Chest>();
    c->BaseValue = base;
    c->PerLvlValue = perLevel;
    c->GemAmount = 3;
    // Equal ends make the delay exactly 10 s, so run(11) is enough for the chest to appear.
    c->SpawnDelayRange = Vec2(10, 10);
    o->setActive(true);
    tw.step(2);
    watcher = tw->createObject("Watcher")->addComponent<CashPayments>();
    // Taken after the scene's first two frames, so cash already held does not count as a payment.
    watcher->last = cash();
    CurrencyManager::Instance()->AddForUpdate(ItemType::Cash, watcher, &CashPayments::changed);
    return c;
  }
  void take(Chest* c) {
    c->Zone->OnEnter(*body);
    ADWatchRequest* mini = ADWatchRequest::Instance(false);
    ASSERT_TRUE(mini->IsActive());
    EXPECT_EQ(mini->GetEventName(), "Chest");
    mini->Watch();
  }
  // Quarter-second frames, rounded to the nearest: 5.5 s gives 22 steps.
  void run(float seconds) { tw.step(static_cast<int>(seconds * 4 + 0.5f), 0.25f); }
  Money cash() const { return CurrencyManager::Instance()->GetAmount(ItemType::Cash); }

  // Shared with Services, so a test can still change the mode after the constructor has handed it
  // over.
  std::shared_ptr<SimulatedAds> ads = std::make_shared<SimulatedAds>(AdsMode::Watch);
  BoxCollider* body = nullptr;
  CashPayments* watcher = nullptr;
};

TEST_F(ADMoneyTest, PaysItsValueInTwentyFivePaymentsAndTheRestInOneMore) {
  struct Case {
    int base, perLevel;
    int value;  // base + level 2 x perLevel
    std::vector<int> payments;
  };
  // For 1010, 1010 / 25 gives 40; 25 payments make 1000 and the remaining 10 is the 26th.
  const std::vector<Case> cases = {
      {1000, 0, 1000, std::vector<int>(25, 40)},
      {910, 50, 1010, [] {
         std::vector<int> p(25, 40);
         p.push_back(10);
         return p;
       }()},
      {10, 0, 10, std::vector<int>(10, 1)},  // below 25: payments of 1
  };
  for (const Case& c : cases) {
    Chest* chest = load(c.base, c.perLevel);
    EXPECT_EQ(chest->Value(), c.value);
    run(11);
    ASSERT_TRUE(chest->Shown()) << "no tutorial in the scene: offers are allowed";
    take(chest);
    run(3);  // the advert answers after a second
    run(5);
    EXPECT_FALSE(chest->Shown()) << "taken, the prop goes";
    EXPECT_EQ(watcher->payments, c.payments) << c.value;
    EXPECT_EQ(ADMoney::Owed(), 0);
    LevelLoad::CallSave(false);
    EXPECT_FALSE(Prefs::hasKey(ADMoney::OwedKey)) << "nothing owed is saved as no key";
  }
}

TEST_F(ADMoneyTest, EverySaveHoldsTheCashAndWhatIsOwedAndTheNextStartPaysTheRestOnce) {
  // Matches the chest's GemAmount of 3, so Watch is paid in gems with no advert to wait for.
  Prefs::setInt("Currency_Gem", 3);
  Chest* chest = load(1000);
  run(11);
  const Money before = cash();
  take(chest);  // the gems pay: the reward is granted in this frame
  EXPECT_EQ(ADMoney::Owed(), 1000);
  EXPECT_TRUE(Purchase::TakeSaveRequest()) << "committed at the end of the reward's frame";
  int lastSaved = 0;
  // Cash and debt must move together in every save: with 400 landed, 600 must still be owed.
  for (int i = 0; i < 60; ++i) {  // a second: part of the cash has landed
    tw.step();
    LevelLoad::CallSave(false);
    lastSaved = Prefs::getInt("Currency_Cash");
    EXPECT_EQ(lastSaved + Prefs::getInt(std::string(ADMoney::OwedKey)), before + 1000) << "frame " << i;
  }
  // Both checks prove the stop falls inside the payout; before or after it, the restart below
  // would prove nothing.
  ASSERT_GT(Prefs::getInt(std::string(ADMoney::OwedKey)), 0) << "killed mid-payout";
  ASSERT_GT(lastSaved, before) << "with part of the cash landed";

  // The next start, from that save: exactly the rest arrives, once.
  ADMoney::ResetForNewRun();
  tw.prefs().setInt("Currency_Cash", lastSaved);
  Prefs::setInt("Currency_Gem", 0);
  chest = load(1000);
  // Read after load()'s two frames, so the exact difference below also requires that none of the
  // rest lands during them.
  const Money restart = cash();
  run(10);
  EXPECT_EQ(cash() - restart, before + 1000 - lastSaved);
  EXPECT_EQ(ADMoney::Owed(), 0);
  LevelLoad::CallSave(false);
  EXPECT_FALSE(Prefs::hasKey(ADMoney::OwedKey));
  EXPECT_EQ(Prefs::getInt("Currency_Cash"), before + 1000);
}

TEST_F(ADMoneyTest, TheChestWaitsForTheTutorialAndComesBackAfterEveryAnswer) {
  ads->SetMode(AdsMode::Close);
  Chest* chest = load(100);
  // An attached sequencer is what makes a tutorial present; without one, offers are allowed from
  // the start.
  auto* sequencer = tw->createObject("Tutorial")->addComponent<SequencerStandIn>();
  TutorialLink::Attach(sequencer, nullptr);
  run(11);
  EXPECT_FALSE(chest->Shown()) << "offers not yet allowed";
  run(30);
  EXPECT_FALSE(chest->Shown()) << "it keeps looking every 5 s";
  TutorialLink::AdActive = true;
  // Longer than the 5 s between looks, so at least one look falls after the permission.
  run(5.5f);
  EXPECT_TRUE(chest->Shown());
  take(chest);
  run(3);  // closed early: no cash, the chest stays, and is scheduled again all the same
  EXPECT_TRUE(chest->Shown());
  EXPECT_TRUE(watcher->payments.empty());
  EXPECT_EQ(ADMoney::Owed(), 0);
}

}  // namespace
}  // namespace tp::test
