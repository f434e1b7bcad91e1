// The briefcase and the chest: where and when they show, the reward paid whole in the frame the
// offer succeeds (and so once only, whatever a kill cuts short), and what a refused offer leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/ad_watch_request.h"
#include "economy/brief_case.h"
#include "economy/chest.h"
#include "economy/economy_fixture.h"
#include "economy/segment.h"
#include "items/carrier.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/render_module.h"
#include "platform/scene/scene_object.h"
#include "services/ad_manager.h"
#include "services/services_module.h"
#include "services/simulated_ads.h"

namespace tp::test {

/// The player's body: a carrier tagged "Carrier" that the props' zones see.
class OfferCarrier : public Carrier {
 public:
  bool IsPlayer() const override { return true; }
};

namespace {

class CashOffersTest : public EconomyTest {
 protected:
  CashOffersTest() {
    AdManager::Reset();
    TutorialLink::Reset();
    Purchase::Reset();
    ADMoney::ResetTaken();
    Services::useAds(ads);
    TypeRegistry& r = TypeRegistry::global();
    registerRenderTypes(r);
    registerPhysicsTypes(r);
    r.add<OfferCarrier>("OfferCarrier");
    installPhysics(tw.world());
    installServices(tw.world());
  }
  ~CashOffersTest() override {
    AdManager::Reset();
    TutorialLink::Reset();
    ADMoney::ResetTaken();
  }

  /// The scene; with `tutorialRuns` a running tutorial that has not allowed offers yet.
  void load(bool tutorialRuns = false) {
    CurrencyManager::SetCashCheck(false);  // no first-visit top-up: the wallet holds only rewards
    std::string error;
    ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/cash_offers.json", &error)) << error;
    if (tutorialRuns) {
      TutorialLink::AdActive = false;
      TutorialLink::Attach(tw->createObject("Tutorial")->addComponent<LevelOnlyPlayer>(), nullptr);
    }
    SceneObject* o = tw->createObject("Player");
    o->setTag("Carrier");
    o->setLayer(tw->assets().layer("Player"));
    o->setPosition(Vec3(0, 0, -40));
    o->addComponent<SphereCollider>()->setRadius(0.5f);
    Rigidbody* rb = o->addComponent<Rigidbody>();
    rb->setKinematic(true);
    rb->setUseGravity(false);
    body = o->addComponent<OfferCarrier>();
    PlayerLink::Attach({.Owner = body, .FishingLevel = &level});
    tw.step(2);
  }
  BriefCase& briefcase() { return *BriefCase::Instance(); }
  Chest& chest() { return *tw->findComponents<Chest>().front(); }
  int cash() { return static_cast<int>(CurrencyManager::Instance()->GetAmount(ItemType::Cash)); }
  void run(float seconds) { tw.step(static_cast<int>(seconds * 60 + 0.5f)); }
  void walkTo(const Vec3& at) {
    body->object().setPosition(at);
    tw.step(2);
  }
  Vec3 caseAt() { return briefcase().TargetObject->position(); }
  /// Walks to the prop, presses the popup's watch button and waits for the advert's answer.
  void take(const Vec3& at) {
    walkTo(at);
    ADWatchRequest* mini = ADWatchRequest::Instance(false);
    ASSERT_TRUE(mini->IsActive());
    mini->Watch();
    run(1.5f);
    walkTo(Vec3(0, 0, -40));
  }

  std::shared_ptr<SimulatedAds> ads = std::make_shared<SimulatedAds>(AdsMode::Watch);
  OfferCarrier* body = nullptr;
  int level = 2;
};

TEST_F(CashOffersTest, TheBriefcaseAlternatesBetweenItsSpotsAfterEachReward) {
  load();
  run(1);
  ASSERT_TRUE(briefcase().Shown());
  std::vector<Vec3> spots{caseAt()};
  for (int i = 0; i < 3; ++i) {
    take(caseAt());
    EXPECT_FALSE(briefcase().Shown()) << "taken: it goes";
    run(5.5f);  // ReSpawnRange [5, 5]
    ASSERT_TRUE(briefcase().Shown());
    spots.push_back(caseAt());
  }
  EXPECT_NE(spots[0], spots[1]);
  EXPECT_EQ(spots[0], spots[2]);
  EXPECT_EQ(spots[1], spots[3]);
  EXPECT_EQ(ADMoney::Taken("Briefcase"), 3);
  EXPECT_EQ(cash(), 3 * (100 + 2 * 10)) << "BaseValue + fishing level x PerLvlValue each time";
  EXPECT_EQ(briefcase().Reward_txt->text, "120$");
  level = 5;
  briefcase().UpdateRewardText(level);
  EXPECT_EQ(briefcase().Reward_txt->text, "150$");
}

TEST_F(CashOffersTest, ARefusedOfferLeavesTheCaseWhereItIsAndTheChestShowsAgain) {
  ads->SetMode(AdsMode::Close);
  load();
  run(6.5f);
  ASSERT_TRUE(briefcase().Shown());
  ASSERT_TRUE(chest().Shown()) << "the chest shows after its SpawnDelay";
  const Vec3 at = caseAt();
  take(at);
  EXPECT_TRUE(briefcase().Shown());
  EXPECT_EQ(caseAt(), at);
  take(chest().TargetObject->position());
  EXPECT_TRUE(chest().Shown());
  EXPECT_EQ(cash(), 0);

  ads->SetMode(AdsMode::Watch);
  take(chest().TargetObject->position());
  EXPECT_FALSE(chest().Shown());
  EXPECT_EQ(cash(), 300);
  run(6.5f);
  EXPECT_TRUE(chest().Shown()) << "its next showing comes SpawnDelay after the reward";
}

TEST_F(CashOffersTest, NeitherShowsBeforeTheTutorialAllowsOffers) {
  load(true);
  run(20);
  EXPECT_FALSE(briefcase().Shown());
  EXPECT_FALSE(chest().Shown());
  TutorialLink::AdActive = true;
  run(3.1f);  // StartSpawnDelay 4: the case looks again within 2 s
  EXPECT_TRUE(briefcase().Shown());
  run(3.1f);  // SpawnDelay 6: the chest within 3 s
  EXPECT_TRUE(chest().Shown());
}

// Road pieces add their spots: those on at the first showing (the world's own ground is never
// bought) and each one opening later, every spot listed once however often it is announced.
TEST_F(CashOffersTest, OpenRoadPiecesAddTheirSpotsOnce) {
  load();
  auto segment = [&](const Vec3& at, const Vec3& spot, bool on) {
    SceneObject* o = tw->createObject("Segment");
    o->setPosition(at);
    Segment* s = o->addComponent<Segment>();
    s->BreifCasePoints = {spot};
    o->setActive(on);
    return s;
  };
  segment(Vec3(5, 0, 0), Vec3(0, 0, 30), true);
  Segment* later = segment(Vec3(-5, 0, 0), Vec3(0, 0, 30), false);
  run(1);
  auto listed = [&](const Vec3& p) {
    const auto& spots = briefcase().SpawnPoints;
    return static_cast<int>(std::count(spots.begin(), spots.end(), p)) + (briefcase().PrePos() == p ? 1 : 0);
  };
  EXPECT_EQ(listed(Vec3(5, 0, 30)), 1) << "the ground that is on from the start";
  EXPECT_EQ(listed(Vec3(-5, 0, 30)), 0) << "not bought yet";
  later->Unlock(true);
  later->Unlock(true);
  EXPECT_EQ(listed(Vec3(-5, 0, 30)), 1);
  EXPECT_EQ(listed(Vec3(5, 0, 30)), 1);
}

// The reward is whole in the wallet in the frame the offer answers, with a save asked for at the
// end of it; the notes that fly afterwards add nothing. So the save that follows holds the reward
// exactly once, and a game killed right after it and started again pays nothing more without a
// new advert.
TEST_F(CashOffersTest, TheRewardIsPaidOnceInTheFrameItIsGrantedAndNeverAgainAfterAKill) {
  load();
  run(1);
  walkTo(caseAt());
  ADWatchRequest* mini = ADWatchRequest::Instance(false);
  ASSERT_TRUE(mini->IsActive());
  Purchase::TakeSaveRequest();
  mini->Watch();
  int frames = 0;
  while (cash() == 0 && frames < 200) {
    EXPECT_FALSE(Purchase::TakeSaveRequest()) << "nothing to save before the reward";
    tw.step();
    ++frames;
  }
  ASSERT_EQ(cash(), 120) << "the whole reward arrives in one frame";
  EXPECT_TRUE(Purchase::TakeSaveRequest()) << "and a save follows at the end of that frame";
  LevelLoad::CallSave(false);  // the autosave's save of that frame; the game is killed right after
  run(3);
  EXPECT_EQ(cash(), 120) << "the flying notes are only the show";
  EXPECT_EQ(AdManager::counts().cashGained, 120) << "the balance run counts it as cash the adverts brought";

  load();  // started again from what was saved
  EXPECT_EQ(cash(), 120);
  run(8);
  EXPECT_EQ(cash(), 120) << "no second payment without a second advert";
  EXPECT_EQ(ADMoney::Taken("Briefcase"), 1);
}

}  // namespace
}  // namespace tp::test
