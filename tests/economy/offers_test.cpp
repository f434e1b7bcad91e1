// The rewarded offers: the advert manager, the offer popup with its gem alternative, the advert
// zones' shared cool-down, a boost button, and the interstitial schedule.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/ad_area.h"
#include "economy/ad_watch_request.h"
#include "economy/economy_fixture.h"
#include "economy/menu_btn_kinds.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "services/ad_manager.h"
#include "services/services_module.h"
#include "services/simulated_ads.h"
#include "ui/interstitial_manager.h"
#include "ui/ui_manager.h"

namespace tp::test {
namespace {

// Sets up the rewarded-offer tests on a simulated advert source. The advert manager, advert zones,
// tutorial link and purchases hold static state that outlives one test, so it is cleared before
// anything is loaded. The scene is left to `load`, which lets a test choose its gems and advert
// mode first.
class OffersTest : public EconomyTest {
 protected:
  OffersTest() {
    AdManager::Reset();
    ADArea::ResetForNewRun();
    TutorialLink::Reset();
    Purchase::Reset();
    // `ads` is built by its default member initialiser, which runs before this body although it is
    // declared at the end of the class.
    Services::useAds(ads);
    // The types go into the registry before any test calls `load`, whose scene file is read
    // against them.
    registerRenderTypes(TypeRegistry::global());
    registerPhysicsTypes(TypeRegistry::global());
    installPhysics(tw.world());
    installServices(tw.world());
  }
  ~OffersTest() override {
    AdManager::Reset();
    ADArea::ResetForNewRun();
  }

  // Stores the gems before the scene is loaded, so the scene starts with them. With `gems` at 0
  // the stored amount is left alone, not cleared, so a test may also write the pref itself. A
  // failed ASSERT in here leaves only this helper; the calling test carries on.
  void load(int gems = 0) {
    if (gems > 0) Prefs::setInt("Currency_Gem", gems);
    std::string error;
    ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/offers.json", &error)) << error;
    tw.step(2);
  }
  /// Runs frames of 0.25 s for `seconds` of game time.
  void run(float seconds) { tw.step(static_cast<int>(seconds * 4 + 0.5f), 0.25f); }

  // Flattens each two-name progression event to "status:name:name", for example "1:Ad:Upgrade". In
  // the tables below status 1 opens every request, 2 follows a watched advert and 3 one that was
  // closed or not available.
  std::vector<std::string> progression() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->Events())
      if (e.kind == AnalyticsEvent::Kind::Progression && e.names.size() == 2)
        out.push_back(std::to_string(e.status) + ":" + e.names[0] + ":" + e.names[1]);
    return out;
  }
  int gems() { return static_cast<int>(CurrencyManager::Instance()->GetAmount(ItemType::Gem)); }

  // The test keeps its own share of the source it gave to `Services`, so that `SetMode` can change
  // the outcome between two requests.
  std::shared_ptr<SimulatedAds> ads = std::make_shared<SimulatedAds>(AdsMode::Watch);
};

TEST_F(OffersTest, ARewardedAdvertReportsOnceWithItsProgressionEvents) {
  load();
  // Exactly one of the three counters is 1 in each row: a request ends in one callback, whatever
  // the outcome.
  struct Case {
    AdsMode mode;
    int watched, failed, unavailable;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {AdsMode::Watch, 1, 0, 0, {"1:Ad:Upgrade", "2:Ad:Upgrade"}},
      {AdsMode::Close, 0, 1, 0, {"1:Ad:Upgrade", "3:Ad:Upgrade"}},
      {AdsMode::None, 0, 0, 1, {"1:Ad:Upgrade", "3:Ad:Upgrade"}},
  };
  for (const Case& c : cases) {
    // The event log runs on across rows; without this the second row would also see the events of
    // the first.
    analytics->Clear();
    ads->SetMode(c.mode);
    // The callbacks hold references to these locals, so the advert must have answered by the end
    // of the `run(3)` below, before the row's scope closes.
    int watched = 0, failed = 0, unavailable = 0;
    AdManager::ShowRewardedVideoAd(
        "Upgrade", [&] { ++watched; }, [&] { ++failed; }, [&] { ++unavailable; });
    run(3);
    EXPECT_EQ(watched, c.watched);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(unavailable, c.unavailable);
    EXPECT_EQ(progression(), c.events);
    EXPECT_FALSE(AdManager::IsShowing());
  }
  // A second request while one is on screen is refused and leaves the first one alone.
  ads->SetMode(AdsMode::Watch);
  int first = 0, second = 0, refused = 0;
  AdManager::ShowRewardedVideoAd(
      "A", [&] { ++first; }, nullptr);
  // No frame passes between the two requests, so "A" is still up. The refusal arrives through the
  // unavailable callback, not the failed one, which is null here.
  AdManager::ShowRewardedVideoAd(
      "B", [&] { ++second; }, nullptr, [&] { ++refused; });
  run(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(refused, 1);
}

TEST_F(OffersTest, ThePopupTakesExactlyTheGemPriceWithoutAnAdvert) {
  // With no advert to be had, success can only come from the gems.
  ads->SetMode(AdsMode::None);
  load(3);
  ADWatchRequest* full = ADWatchRequest::Instance(true);
  ASSERT_NE(full, nullptr);
  int ok = 0, bad = 0;
  full->Activate(
      true, "Bike", 3, [&](bool s) { (s ? ok : bad)++; }, false);
  EXPECT_TRUE(full->IsActive());
  tw.step();
  full->Watch();
  // Checked with no frame in between: a gem payment calls back inside `Watch`, unlike an advert,
  // which answers some frames later.
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(gems(), 0);
  EXPECT_TRUE(Purchase::TakeSaveRequest()) << "the reward and its gems are saved at the end of the frame";
  tw.step(2);
  EXPECT_TRUE(full->IsActive()) << "closing: its close clip plays, and it cannot be opened again meanwhile";
  // Pressed during the close clip. If this call were accepted, the popup would still be active
  // after the 20 frames below.
  full->Activate(
      true, "Bike", 3, [&](bool s) { (s ? ok : bad)++; }, false);
  tw.step(20);
  EXPECT_FALSE(full->IsActive()) << "the full popup closes on success, at the end of its close clip";
  EXPECT_FALSE(full->object().activeSelf());
  EXPECT_EQ(AdManager::counts().rewardedAsked, 0);
}

TEST_F(OffersTest, TooFewGemsAndNoAdvertLeaveThePopupOpenSayingWhy) {
  ads->SetMode(AdsMode::None);
  load(2);
  ADWatchRequest* full = ADWatchRequest::Instance(true);
  int calls = 0;
  // The callback counts success and failure alike, so the 0 expected below means that a missing
  // advert is not reported as a failure either. The price is 3 against 2 gems, one short.
  full->Activate(
      true, "Bike", 3, [&](bool) { ++calls; }, true);
  tw.step();
  full->Watch();
  tw.step(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(gems(), 2) << "nothing charged";
  EXPECT_TRUE(full->IsActive());
  EXPECT_FALSE(full->CanWatch());
  EXPECT_EQ(full->Status_txt->text, ADWatchRequest::NoAdvertText);
  full->CloseBtn();
  tw.step(20);
  EXPECT_FALSE(full->IsActive()) << "closing always works";
}

TEST_F(OffersTest, AClosedAdvertGivesNothingAndASecondTryWorks) {
  ads->SetMode(AdsMode::Close);
  load();
  ADWatchRequest* full = ADWatchRequest::Instance(true);
  int ok = 0, bad = 0;
  // There are no gems for the price of 5, so `Watch` turns to the advert.
  full->Activate(
      true, "Frenzy", 5, [&](bool s) { (s ? ok : bad)++; }, false);
  tw.step();
  full->Watch();
  EXPECT_TRUE(full->IsWaitingForAdvert());
  full->Watch();  // a second press while the advert is up asks for nothing more
  run(3);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(bad, 1);
  EXPECT_TRUE(full->IsActive()) << "the full popup stays open after a closed advert";
  EXPECT_FALSE(full->IsWaitingForAdvert());
  // One advert shown, although `Watch` was pressed twice.
  EXPECT_EQ(AdManager::counts().rewardedShown, 1);

  ads->SetMode(AdsMode::Watch);
  // There is no new `Activate`: the popup keeps its callback after a failure, so one activation
  // can report false and later true. A caller must not treat the first answer as the last.
  full->Watch();
  run(3);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(bad, 1);
  EXPECT_FALSE(full->IsActive());
  EXPECT_EQ(AdManager::counts().rewarded, 1);
}

TEST_F(OffersTest, AnAdvertZoneHidesEveryZoneForTwoHundredSecondsAlsoAcrossARestart) {
  load();
  auto* zone = tw->findObject("Free")->getComponent<ADArea>();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->Shown());
  zone->CallAdWatch();
  ADWatchRequest* mini = ADWatchRequest::Instance(false);
  ASSERT_TRUE(mini->IsActive());
  EXPECT_EQ(mini->GetEventName(), "Gift");
  mini->Watch();
  run(3);
  EXPECT_FALSE(ADArea::CanWatchAD());
  EXPECT_FALSE(zone->Shown());
  EXPECT_FALSE(mini->IsActive()) << "the mini popup always closes";
  // The stored date is the time both restarts below are measured from.
  const std::string saved = Prefs::getString(ADArea::PreAdWatchDateKey);
  EXPECT_FALSE(saved.empty());

  // A restart 100 s later: the zones stay hidden until 200 s after the advert.
  ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/hud.json"));  // another scene
  tw.step();
  // Drops what the run remembers, so the cool-down has to come back from the stored date.
  ADArea::ResetForNewRun();
  // 100 s of the 200 have gone by, so 100 are left: still hidden after `run(99)`, shown once
  // `run(2)` brings it to 101.
  WallClock::use(std::make_shared<ManualWallClock>(LocalDateTime::parse(saved)->plusSeconds(100)));
  load();
  // Looked up again because the scene was replaced; the earlier pointer belongs to the zone that
  // went with it.
  zone = tw->findObject("Free")->getComponent<ADArea>();
  EXPECT_FALSE(zone->Shown());
  EXPECT_NEAR(ADArea::CoolDownLeft(), 100, 1);
  run(99);
  EXPECT_FALSE(zone->Shown());
  run(2);
  EXPECT_TRUE(zone->Shown());

  // A clock set back an hour never hides them for longer than one interval.
  ADArea::ResetForNewRun();
  // The advert now lies 3600 s in the future. Plain subtraction would give 200 + 3600 = 3800 s of
  // waiting, hence the upper bound checked below.
  WallClock::use(std::make_shared<ManualWallClock>(LocalDateTime::parse(saved)->plusSeconds(-3600)));
  ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/hud.json"));  // another scene
  tw.step();
  load();
  EXPECT_LE(ADArea::CoolDownLeft(), ADArea::ADWatchInterval);
}

TEST_F(OffersTest, ABoostStartsEndsAndPutsTheMultiplierBack) {
  load(2);
  auto* btn = tw->findObject("Money2x")->getComponent<MenuBtn_DoubleIncome>();
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->object().localScale(), Vec3(0)) << "hidden until offered";
  btn->CheckState(GroundState::Ground);
  EXPECT_FALSE(btn->IsActive()) << "before BoosterInterval - BoosterStartTimer = 30 s";
  run(31);
  btn->CheckState(GroundState::Water);
  EXPECT_FALSE(btn->IsActive()) << "hidden on water";
  btn->CheckState(GroundState::Ground);
  ASSERT_TRUE(btn->IsActive());
  btn->Clicked();
  ADWatchRequest::Instance(true)->Watch();  // two gems pay for it
  // True straight after `Watch`, without a frame, so the gems paid and not the advert, although
  // the source is in its watch mode.
  EXPECT_TRUE(btn->IsBoosting());
  EXPECT_FLOAT_EQ(CurrencyManager::MoneyMultiplier(), MenuBtn_DoubleIncome::Multiplier);
  EXPECT_TRUE(UIManager::IsInBoost());
  btn->CheckState(GroundState::Water);
  EXPECT_TRUE(btn->IsBoosting()) << "ground changes do nothing during a boost";
  run(5);
  // The boost lasts 10 s, so 5 are left after 5 s; the tolerance covers one frame of 0.25 s. The
  // `run(6)` below then ends 11 s in, past its end.
  EXPECT_NEAR(btn->TimeLeft(), 5, 0.3f);
  EXPECT_EQ(btn->Timer_txt->text, "0:05");
  run(6);
  EXPECT_FALSE(btn->IsBoosting());
  EXPECT_EQ(btn->TimeLeft(), 0) << "never negative";
  EXPECT_FLOAT_EQ(CurrencyManager::MoneyMultiplier(), 1);
  EXPECT_FALSE(UIManager::IsInBoost());
  EXPECT_EQ(btn->object().localScale(), Vec3(0));
  btn->CheckState(GroundState::Ground);
  EXPECT_FALSE(btn->IsActive()) << "the cool-down restarts at the boost's end";
}

TEST_F(OffersTest, ABoostCutShortByASceneChangeLeavesNothingOn) {
  Prefs::setInt("Currency_Gem", 2);
  load();
  auto* btn = tw->findObject("Money2x")->getComponent<MenuBtn_DoubleIncome>();
  run(31);
  btn->CheckState(GroundState::Ground);
  btn->Clicked();
  ADWatchRequest::Instance(true)->Watch();
  ASSERT_TRUE(btn->IsBoosting());
  // The button goes with its scene in mid-boost, so from here on only static state is read and
  // `btn` must not be used.
  ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/hud.json"));  // another scene
  tw.step(2);
  EXPECT_FLOAT_EQ(CurrencyManager::MoneyMultiplier(), 1);
  EXPECT_EQ(MenuBtn::Running(), 0);
}

TEST_F(OffersTest, InterstitialsFollowTheirScheduleAsATableOfTimes) {
  load();
  InterstitialManager* im = InterstitialManager::Instance();
  ASSERT_NE(im, nullptr);
  // Seconds from the start at which a natural pause comes, and what it should lead to.
  struct Row {
    float at;
    bool scheduled;
    int shownCount;  // "ShownInter" after the pause
    const char* why;
  };
  // `at` must rise by at least 5 s from row to row, as each row runs 5 s past its pause. The wait
  // counts from the end of the last interstitial: the one scheduled at 280 shows at 283 and ends
  // at 284, which leaves 91 s before the pause at 375.
  const std::vector<Row> rows = {
      {60, false, -1, "within IS_TIMER of launch"},
      {91, false, 0, "the installation's first occasion only restarts the wait"},
      {150, false, 0, "59 s since that restart"},
      {182, true, 1, "the first interstitial"},
      {200, false, 1, "just shown"},
      {280, true, 2, "the second"},
      {375, true, 2, "the third sends no events and counts no further"},
  };
  for (const Row& r : rows) {
    // Runs only the time still missing, so `at` stays an absolute time however long the earlier
    // rows took.
    run(r.at - static_cast<float>(Time::time));
    im->Consider();
    EXPECT_EQ(im->IsInAD(), r.scheduled) << "at " << r.at << ": " << r.why;
    EXPECT_EQ(InterstitialManager::ShowCount(), r.shownCount) << r.why;
    run(5);  // shown 3 s later; the advert takes 1 s
    EXPECT_FALSE(im->IsInAD()) << r.why;
  }
  // Three were shown while the stored count stopped at 2: the count tracks the first two, not the
  // total.
  EXPECT_EQ(AdManager::counts().interstitialsShown, 3);
  int starts = 0;
  for (const auto& [name, v] : designEvents())
    if (name == "Interstitial:First:Start" || name == "Interstitial:Second:Start") ++starts;
  EXPECT_EQ(starts, 2);
}

TEST_F(OffersTest, NoInterstitialRightAfterARewardedAdvertOrWhileAPanelIsUp) {
  // Starts as an installation that has had its first two interstitials; otherwise the first pause
  // would only restart the wait.
  Prefs::setInt(InterstitialManager::ShownKey, 2);
  load();
  InterstitialManager* im = InterstitialManager::Instance();
  run(100);
  AdManager::ShowRewardedVideoAd("Upgrade", nullptr, nullptr);
  im->Consider();
  EXPECT_FALSE(im->IsInAD()) << "never while an advert is up";
  run(3);
  // About 82 s after the advert's end but more than 180 s after launch, so only the rewarded
  // advert can be holding the interstitial back. The 15 s that follow make it about 97 s, which is
  // enough.
  run(80);
  im->Consider();
  EXPECT_FALSE(im->IsInAD()) << "within IS_TIMER of the rewarded advert's end";
  run(15);
  TutorialLink::Reset();
  im->Consider();
  EXPECT_TRUE(im->IsInAD());
}

}  // namespace
}  // namespace tp::test
