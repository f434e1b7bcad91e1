// The idle reward: the time table of the steps, the offer at the first touch, the burst of
// payments, the doubling advert, and the cash credited once however the game is stopped.

#include <memory>
#include <string>
#include <vector>

#include "core/purchase.h"
#include "economy/idle_reward_screen.h"
#include "economy_fixture.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/time/time.h"
#include "platform/time/wall_clock.h"
#include "services/ad_manager.h"
#include "services/simulated_ads.h"

namespace tp::test {
namespace {

const std::vector<RewardStep> kSteps = {{10, 100}, {60, 500}, {240, 1000}};
const LocalDateTime kStart = *LocalDateTime::parse("2026-01-01 10:00:00");

class IdleRewardTest : public EconomyTest {
 protected:
  IdleRewardTest() {
    IdleRewardScreen::ResetForNewRun();
    Purchase::Reset();
  }
  ~IdleRewardTest() override {
    IdleRewardScreen::ResetForNewRun();
    Purchase::Reset();
  }

  /// The world's HUD and an idle screen with the three steps; the player left `minutesAgo`.
  IdleRewardScreen& open(int64_t minutesAgo, RewardRange bonus = {0, 1}) {
    WallClock::use(std::make_shared<ManualWallClock>(kStart));
    enter(1);  // a screen of the scene before goes now, and writes its exit time on the way
    IdleRewardScreen::SetExitTime(kStart.plusSeconds(-60.0 * static_cast<double>(minutesAgo)));
    attachPlayer(3);
    SceneObject* o = tw->createObject("IdleReward");
    content = tw->createObject("Content", o);
    auto* s = o->addComponent<IdleRewardScreen>();
    s->content = content;
    s->rewardSteps = kSteps;
    s->randomAdditionRange = bonus;
    s->minLevel = 1;
    s->adMultiplier = 3;
    content->setActive(false);
    tw.step();
    return *s;
  }

  int cash() { return CurrencyManager::Instance()->GetAmount(ItemType::Cash); }

  SceneObject* content = nullptr;
};

TEST_F(IdleRewardTest, StepsGiveTheirSumUpToTheLastStep) {
  struct Case {
    int64_t minutes;
    int64_t sum;
  };
  const Case cases[] = {
      {0, 0},
      {1, 0},
      {9, 0},
      {10, 100},
      {59, 100},
      {60, 600},   // the step is reached at its minute exactly
      {180, 600},  // three hours
      {239, 600},
      {240, 1600},           // the last step is the cap ...
      {30 * 24 * 60, 1600},  // ... thirty days give no more
      {-60, 0},              // a clock an hour behind
  };
  for (const Case& c : cases) EXPECT_EQ(IdleRewardSum(kSteps, c.minutes), c.sum) << c.minutes << " min";
  EXPECT_EQ(WholeMinutesBetween(kStart, kStart.plusSeconds(119)), 1);
  EXPECT_EQ(WholeMinutesBetween(kStart, kStart.plusSeconds(-119)), -1);  // truncated towards zero
  EXPECT_EQ(AwayText(0), "less than a minute");
  EXPECT_EQ(AwayText(192), "3 h 12 min");
  EXPECT_EQ(AwayText(8 * 24 * 60 + 61), "8 d 1 h");
}

TEST_F(IdleRewardTest, OffersWhatTheAbsenceEarnedPlusTheBonus) {
  struct Case {
    int64_t minutesAgo;
    RewardRange bonus;
    int lo, hi;  // the offer, both ends included; 0: no panel
  };
  const Case cases[] = {
      {0, {5, 9}, 0, 0},        // no time away: nothing, and no bonus on nothing
      {1, {5, 9}, 0, 0},        // less than the first step
      {180, {0, 1}, 600, 600},  // three hours
      {59, {5, 9}, 105, 108},   // bonus in [5, 9)
      {30 * 24 * 60, {0, 1}, 1600, 1600},
      {-60, {5, 9}, 0, 0},  // the clock went back: nothing, no negative cash
  };
  for (const Case& c : cases) {
    tw.prefs().deleteAll();
    IdleRewardScreen::ResetForNewRun();
    IdleRewardScreen& s = open(c.minutesAgo, c.bonus);
    const int before = cash();
    s.Initiate();
    EXPECT_EQ(content->activeSelf(), c.hi > 0) << c.minutesAgo;
    EXPECT_GE(s.RewardAmount(), c.lo) << c.minutesAgo;
    EXPECT_LE(s.RewardAmount(), c.hi) << c.minutesAgo;
    s.OnConfirm();
    tw.step(200);
    EXPECT_GE(cash() - before, c.lo) << c.minutesAgo;
    EXPECT_LE(cash() - before, c.hi) << c.minutesAgo;
    EXPECT_EQ(s.Owed(), 0);
  }
}

TEST_F(IdleRewardTest, OfferedOncePerRunAndOnlyFromTheMinimumLevel) {
  IdleRewardScreen& s = open(180);
  player->Level = 0;
  s.Initiate();
  EXPECT_FALSE(content->activeSelf());
  player->Level = 3;
  s.Initiate();  // the check is made once per run, whatever came of it
  EXPECT_FALSE(content->activeSelf());
  EXPECT_EQ(s.RewardAmount(), 0);
}

TEST_F(IdleRewardTest, PaysInABurstOfTenthsOnePerFrame) {
  IdleRewardScreen& s = open(30);
  s.rewardSteps = {{10, 25}};
  s.Initiate();
  ASSERT_EQ(s.RewardAmount(), 25);
  s.OnConfirm();
  EXPECT_FALSE(content->activeSelf());
  EXPECT_EQ(s.RewardAmount(), 25) << "the burst starts a frame after the panel goes";
  std::vector<int> left;
  while (s.PayingOut()) {
    tw.step();
    left.push_back(s.RewardAmount());
  }
  // 2 per frame for 12 frames, then the last 1.
  ASSERT_EQ(left.size(), 13u);
  EXPECT_EQ(left.front(), 23);
  EXPECT_EQ(left[11], 1);
  EXPECT_EQ(left.back(), 0);
  tw.step(120);
  EXPECT_EQ(s.Owed(), 0);
}

TEST_F(IdleRewardTest, AWatchedAdvertMultipliesTheOffer) {
  auto ads = std::make_shared<SimulatedAds>(AdsMode::None);
  Services::useAds(ads);
  IdleRewardScreen& s = open(60);
  s.rewardSteps = {{10, 601}};
  s.adButtonContent_idle = tw->createObject("Idle", content);
  s.adButtonContent_loading = tw->createObject("Loading", content);
  const int before = cash();
  s.Initiate();
  s.OnConfirm_Ad();  // no advert yet: the button waits in its loading look
  EXPECT_TRUE(s.IsTryingToLoadAd());
  EXPECT_TRUE(s.adButtonContent_loading->activeSelf());
  EXPECT_FALSE(s.adButtonContent_idle->activeSelf());
  tw.step(5);
  ads->SetMode(AdsMode::Watch);
  for (int i = 0; i < 240; ++i) {  // shown at the next frame, watched a second later, then paid
    tw.step();
    ads->Update(Time::realtime);
  }
  EXPECT_FALSE(s.IsTryingToLoadAd());
  EXPECT_EQ(cash() - before, 1803);
}

TEST_F(IdleRewardTest, TheDoublingAdvertPaysTheOfferOnceWhateverThePlayerDoes) {
  // What the advert did and when the player pressed collect; what lands on the counter.
  enum class Press { Never, AfterTheAdvert, WhileTheAdvertIsUp };
  struct Case {
    const char* name;
    AdsMode mode;
    Press collect;
    int paid;
    std::vector<std::string> progression;
  };
  const Case cases[] = {
      {"watched", AdsMode::Watch, Press::Never, 1803, {"1:Ad:IdleReward", "2:Ad:IdleReward"}},
      {"closed early, then collected",
       AdsMode::Close,
       Press::AfterTheAdvert,
       601,
       {"1:Ad:IdleReward", "3:Ad:IdleReward"}},
      {"collected while the advert is up",
       AdsMode::Watch,
       Press::WhileTheAdvertIsUp,
       601,
       {"1:Ad:IdleReward", "2:Ad:IdleReward"}},
      {"no advert: waiting, then collected", AdsMode::None, Press::AfterTheAdvert, 601, {}},
  };
  for (const Case& c : cases) {
    tw.prefs().deleteAll();
    IdleRewardScreen::ResetForNewRun();
    AdManager::Reset();
    auto ads = std::make_shared<SimulatedAds>(c.mode);
    Services::useAds(ads);
    analytics->Clear();
    IdleRewardScreen& s = open(60);
    s.rewardSteps = {{10, 601}};
    const int before = cash();
    s.Initiate();
    s.OnConfirm_Ad();
    if (c.collect == Press::WhileTheAdvertIsUp) s.OnConfirm();
    for (int i = 0; i < 120; ++i) {  // the advert answers a second later
      tw.step();
      ads->Update(Time::realtime);
    }
    EXPECT_FALSE(AdManager::IsShowing()) << c.name;
    if (c.collect == Press::AfterTheAdvert) {
      EXPECT_TRUE(content->activeSelf()) << c.name << ": the panel waits with the single amount";
      s.OnConfirm();
      s.OnConfirm();  // a second press pays nothing more
    }
    tw.step(120);
    EXPECT_EQ(cash() - before, c.paid) << c.name;
    EXPECT_EQ(s.Owed(), 0) << c.name;
    std::vector<std::string> events;
    for (const auto& e : analytics->Events())
      if (e.kind == AnalyticsEvent::Kind::Progression && e.names.size() == 2)
        events.push_back(std::to_string(e.status) + ":" + e.names[0] + ":" + e.names[1]);
    EXPECT_EQ(events, c.progression) << c.name;
  }
}

TEST_F(IdleRewardTest, EverySaveHoldsTheCashAndWhatIsStillOwedTogether) {
  IdleRewardScreen& s = open(180);
  const int before = cash();
  s.Initiate();
  EXPECT_TRUE(Purchase::TakeSaveRequest()) << "the offer is made permanent at the end of its frame";
  EXPECT_EQ(Prefs::getString("exitTime"), kStart.toText());
  EXPECT_EQ(Prefs::getInt("IdleReward_Owed"), 600);
  s.OnConfirm();
  // A kill after any frame leaves what the last save wrote: at every save the saved cash and the
  // saved owed amount add up to the whole reward, never more and never less.
  for (int i = 0; i < 200; ++i) {
    tw.step();
    LevelLoad::CallSave(false);
    EXPECT_EQ(Prefs::getInt("Currency_Cash") + Prefs::getInt("IdleReward_Owed"), before + 600)
        << "frame " << i;
  }
  EXPECT_FALSE(Prefs::hasKey("IdleReward_Owed")) << "nothing owed any more";
}

TEST_F(IdleRewardTest, ARunKilledOnTheScreenOffersTheSameCashAgainAndNoMore) {
  {
    IdleRewardScreen& s = open(180);
    s.Initiate();
    ASSERT_EQ(s.RewardAmount(), 600);
    LevelLoad::CallSave(false);  // the end-of-frame save the offer asked for; then the kill
  }
  // The next start, a minute later: the absence was paid for already, the cash is still owed.
  IdleRewardScreen::ResetForNewRun();
  WallClock::use(std::make_shared<ManualWallClock>(kStart.plusSeconds(60)));
  const int before = cash();
  IdleRewardScreen* again = nullptr;
  for (IdleRewardScreen* c : tw->findComponents<IdleRewardScreen>()) again = c;
  ASSERT_NE(again, nullptr);
  again->Initiate();
  EXPECT_EQ(again->RewardAmount(), 600);
  again->OnConfirm();
  tw.step(200);
  EXPECT_EQ(cash() - before, 600);
}

}  // namespace
}  // namespace tp::test
