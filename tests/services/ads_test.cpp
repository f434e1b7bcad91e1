// Simulated adverts: the mode decides the outcome, which arrives from the frame loop a second after
// the request, never inside the Show call.

#include "services/simulated_ads.h"
#include "services_fixture.h"

namespace tp {
namespace {

using test::ServicesTest;

struct Outcomes {
  std::vector<std::string> log;
  void listen(AdsService& ads) {
    ads.OnRewardGranted.add(this, [this](const std::string& p) { log.push_back("granted:" + p); });
    ads.OnRewardedClosed.add(this, [this](const std::string& p) { log.push_back("closed:" + p); });
    ads.OnInterstitialShown.add(this, [this](const std::string& p) { log.push_back("shown:" + p); });
  }
};

TEST_F(ServicesTest, AdsModesDecideTheOutcome) {
  struct Case {
    AdsMode mode;
    bool rewarded;
    const char* outcome;
  };
  const Case cases[] = {
      {AdsMode::Watch, true, "granted:Booster"},
      {AdsMode::Close, true, "closed:Booster"},
      {AdsMode::Watch, false, "shown:Booster"},
      {AdsMode::Close, false, "shown:Booster"},
      {AdsMode::None, true, ""},
      {AdsMode::None, false, ""},
  };
  for (const Case& c : cases) {
    auto ads = std::make_shared<SimulatedAds>(c.mode);
    Services::useAds(ads);
    Outcomes o;
    o.listen(*ads);
    const bool available = c.rewarded ? ads->IsRewardedAvailable() : ads->IsInterstitialAvailable();
    EXPECT_EQ(available, c.mode != AdsMode::None);
    if (c.rewarded)
      ads->ShowRewarded("Booster");
    else
      ads->ShowInterstitial("Booster");
    EXPECT_TRUE(o.log.empty());  // never inside the call
    if (c.mode != AdsMode::None) {
      ASSERT_TRUE(ads->Showing());
      EXPECT_FALSE(ads->IsRewardedAvailable());  // one advert at a time
    }
    tw.step(59);
    EXPECT_TRUE(o.log.empty());  // not before a whole second
    if (ads->Showing()) {
      EXPECT_GT(ads->Showing()->secondsLeft, 0);
      EXPECT_LT(ads->Showing()->secondsLeft, 0.05f);
    }
    tw.step(1);
    const std::vector<std::string> expected =
        std::string(c.outcome).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.outcome};
    EXPECT_EQ(o.log, expected) << static_cast<int>(c.mode) << (c.rewarded ? " rewarded" : " interstitial");
    EXPECT_FALSE(ads->Showing());
    tw.step(120);
    EXPECT_EQ(o.log.size(), expected.size());  // exactly one outcome
  }
}

TEST_F(ServicesTest, OverlayCanCloseARewardedAdvertEarly) {
  auto ads = std::make_shared<SimulatedAds>(AdsMode::Watch);
  Services::useAds(ads);
  Outcomes o;
  o.listen(*ads);
  ads->ShowRewarded("Fish");
  tw.step(10);
  ads->CloseNow();
  tw.step();
  EXPECT_EQ(o.log, std::vector<std::string>{"closed:Fish"});
  EXPECT_TRUE(ads->IsRewardedAvailable());
}

// In the window a person answers: nothing ends by itself, whatever the mode; the countdown still
// runs for the overlay; collecting grants the reward, skipping does not, and an interstitial is
// shown either way.
TEST_F(ServicesTest, APersonAnswersEveryAdvertInTheWindow) {
  struct Case {
    AdsMode mode;
    bool rewarded;
    bool collect;
    const char* outcome;
  };
  const Case cases[] = {
      {AdsMode::Watch, true, true, "granted:Boost"}, {AdsMode::Close, true, true, "granted:Boost"},
      {AdsMode::Watch, true, false, "closed:Boost"}, {AdsMode::Watch, false, true, "shown:Boost"},
      {AdsMode::Close, false, false, "shown:Boost"},
  };
  for (const Case& c : cases) {
    auto ads = std::make_shared<SimulatedAds>(c.mode);
    Services::useAds(ads);
    ads->SetPersonAnswers(true);
    ads->ShowSeconds = 3;
    Outcomes o;
    o.listen(*ads);
    if (c.rewarded)
      ads->ShowRewarded("Boost");
    else
      ads->ShowInterstitial("Boost");
    tw.step(90);
    ASSERT_TRUE(ads->Showing());
    EXPECT_NEAR(ads->Showing()->secondsLeft, 1.5f, 0.05f);
    tw.step(600);  // long after the countdown: still waiting for the person
    ASSERT_TRUE(ads->Showing());
    EXPECT_EQ(ads->Showing()->secondsLeft, 0);
    EXPECT_TRUE(o.log.empty());
    if (c.collect)
      ads->WatchNow();
    else
      ads->CloseNow();
    tw.step();
    EXPECT_EQ(o.log, std::vector<std::string>{c.outcome}) << static_cast<int>(c.mode);
    EXPECT_FALSE(ads->Showing());
  }
}

TEST_F(ServicesTest, UnknownAdsModeIsRefusedAtStartUp) {
  std::string error;
  LocalServicesOptions options;
  options.dataDir = dir;
  options.adsMode = "sometimes";
  EXPECT_FALSE(useLocalServices(options, &error));
  EXPECT_EQ(error, "--ads \"sometimes\": expected watch, close or none");
}

}  // namespace
}  // namespace tp
