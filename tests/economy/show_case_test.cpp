// The showcase of a new tank: which buttons it offers (adverts allowed or not, the free bonus
// left or used, gems enough or not), the free bonus used once, gems spent without an advert, and
// the panel handing the player back when it closes.

#include <memory>
#include <string>
#include <vector>

#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/show_case_panel.h"
#include "economy_fixture.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/time/time.h"
#include "services/ad_manager.h"
#include "services/simulated_ads.h"
#include "ui/ui_manager.h"

namespace tp::test {
namespace {

class SequencerOnly : public Component {};

class ShowCaseTest : public EconomyTest {
 protected:
  ShowCasePanel& make() {
    enter(1);
    attachPlayer(2);
    ui = tw->createObject("UI")->addComponent<UIManager>();
    ui->OnOpenPanel.add(this, [this](bool open) { panels.push_back(open); });
    SceneObject* o = tw->createObject("ShowCase");
    for (auto* slot : {&ad, &adAd, &adFree, &ok, &okTut, &okNo, &watch, &gem})
      *slot = tw->createObject("Look", o);
    auto* p = o->addComponent<ShowCasePanel>();
    p->ADBtn = ad;
    p->ADBtn_Ad = adAd;
    p->ADBtn_Free = adFree;
    p->OkBtn = ok;
    p->OKBtn_Tut = okTut;
    p->OKBtn_Notnx = okNo;
    p->AD_Watch = watch;
    p->AD_Gem = gem;
    p->GemCount = 10;
    ui->SCPanel = p;
    return *p;
  }
  /// A tutorial sequencer that has (or has not yet) allowed adverts.
  void adverts(bool allowed) {
    sequencer = tw->createObject("Tutorial")->addComponent<SequencerOnly>();
    TutorialLink::Attach(sequencer, nullptr);
    TutorialLink::AdActive = allowed;
  }
  ~ShowCaseTest() override {
    TutorialLink::Attach(nullptr, nullptr);
    TutorialLink::AdActive = false;
  }

  UIManager* ui = nullptr;
  SequencerOnly* sequencer = nullptr;
  SceneObject *ad = nullptr, *adAd = nullptr, *adFree = nullptr, *ok = nullptr, *okTut = nullptr,
              *okNo = nullptr, *watch = nullptr, *gem = nullptr;
  std::vector<bool> panels;
};

TEST_F(ShowCaseTest, TheButtonsFollowAdvertsTheFreeBonusAndTheGems) {
  struct Case {
    bool ads, free;
    int gems;
    bool ad, adFree, adAd, ok, okNo, okTut, watch, gem;
  };
  const Case cases[] = {
      // the tutorial still runs: only the plain close
      {false, true, 0, false, true, false, true, false, true, false, false},
      // adverts allowed, the free bonus left: the bonus is the only way out
      {true, true, 0, true, true, false, false, true, false, false, false},
      // the free bonus used: paid by advert, or by gems when the player has them
      {true, false, 3, true, false, true, true, true, false, true, false},
      {true, false, 10, true, false, true, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    tw.prefs().deleteAll();
    setBool(tw.prefs(), "ShowCaseAD", c.free);
    make();
    adverts(c.ads);
    CurrencyManager::Instance()->Add(ItemType::Gem,
                                     c.gems - CurrencyManager::Instance()->GetAmount(ItemType::Gem));
    ui->OpenShowCasePanel(ItemType::Lobster, 0.6f, nullptr);
    const std::string at =
        std::string(c.ads ? "ads " : "no ads ") + (c.free ? "free " : "used ") + std::to_string(c.gems);
    EXPECT_EQ(ad->activeSelf(), c.ad) << at;
    EXPECT_EQ(adFree->activeSelf(), c.adFree) << at;
    EXPECT_EQ(adAd->activeSelf(), c.adAd) << at;
    EXPECT_EQ(ok->activeSelf(), c.ok) << at;
    EXPECT_EQ(okNo->activeSelf(), c.okNo) << at;
    EXPECT_EQ(okTut->activeSelf(), c.okTut) << at;
    if (c.ads && !c.free) {
      EXPECT_EQ(watch->activeSelf(), c.watch) << at;
      EXPECT_EQ(gem->activeSelf(), c.gem) << at;
    }
  }
}

TEST_F(ShowCaseTest, ShowsAfterItsDelayAndTheFreeBonusIsUsedOnce) {
  ShowCasePanel& p = make();
  adverts(true);
  ui->OpenShowCasePanel(ItemType::SeaHorse, 0.6f, nullptr);
  EXPECT_EQ(panels, std::vector<bool>{true}) << "the player holds still from the purchase on";
  EXPECT_FALSE(p.object().activeSelf());
  tw.step(40);
  EXPECT_TRUE(p.object().activeSelf()) << "0.6 s later";
  p.WatchAD();
  EXPECT_FALSE(ShowCasePanel::FreeBonus());
  EXPECT_FALSE(p.Shown());
  EXPECT_EQ(panels, (std::vector<bool>{true, false}));

  // The next showcase, with gems enough: they pay, no advert.
  CurrencyManager::Instance()->Add(ItemType::Gem, 15);
  ui->OpenShowCasePanel(ItemType::Turtle, 0, nullptr);
  tw.step(2);
  const Money before = CurrencyManager::Instance()->GetAmount(ItemType::Gem);
  p.WatchAD();
  EXPECT_EQ(CurrencyManager::Instance()->GetAmount(ItemType::Gem), before - 10);
  EXPECT_FALSE(p.Shown());
  EXPECT_EQ(ShowCasePanel::DisplayName(ItemType::SeaHorse), "Sea Horse");
}

TEST_F(ShowCaseTest, ThePaidBonusByAdvertIsGrantedOnlyWhenWatchedAndOnlyOnce) {
  struct Case {
    AdsMode mode;
    bool granted;
    std::vector<std::string> progression;
  };
  const Case cases[] = {
      {AdsMode::Watch, true, {"1:Ad:LvlUp_AD", "2:Ad:LvlUp_AD"}},
      {AdsMode::Close, false, {"1:Ad:LvlUp_AD", "3:Ad:LvlUp_AD"}},  // closed early: no bonus
      {AdsMode::None, false, {"1:Ad:LvlUp_AD", "3:Ad:LvlUp_AD"}},   // none at all: the panel goes at once
  };
  for (const Case& c : cases) {
    const char* name = c.mode == AdsMode::Watch ? "watch" : c.mode == AdsMode::Close ? "close" : "none";
    tw.prefs().deleteAll();
    setBool(tw.prefs(), "ShowCaseAD", false);
    AdManager::Reset();
    Purchase::Reset();
    analytics->Clear();
    auto ads = std::make_shared<SimulatedAds>(c.mode);
    Services::useAds(ads);
    ShowCasePanel& p = make();
    adverts(true);
    ui->OpenShowCasePanel(ItemType::Lobster, 0, nullptr);
    tw.step(2);
    p.WatchAD();
    p.WatchAD();  // a second press while the advert is up asks for nothing more
    for (int i = 0; i < 120; ++i) {
      tw.step();
      ads->Update(Time::realtime);
    }
    EXPECT_FALSE(p.Shown()) << name;
    EXPECT_EQ(Purchase::TakeSaveRequest(), c.granted) << name << ": a granted bonus is saved at once";
    std::vector<std::string> events;
    for (const auto& e : analytics->Events())
      if (e.kind == AnalyticsEvent::Kind::Progression && e.names.size() == 2)
        events.push_back(std::to_string(e.status) + ":" + e.names[0] + ":" + e.names[1]);
    EXPECT_EQ(events, c.progression) << name;
    EXPECT_EQ(AdManager::counts().rewardedAsked, 1) << name;
  }
}

}  // namespace
}  // namespace tp::test
