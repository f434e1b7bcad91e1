// Pay-to-unlock areas: a player standing still streams cash into an area note by note along its
// curve; the last landing unlocks the target and shows the next area. Payments stop when the player
// moves or leaves, survive a save and a reload, are never taken twice, and the price experiment
// re-prices only areas nobody has paid into. Then the tutorial forms: the area as a step, and the
// step that reveals an area.

#include <numeric>
#include <string>
#include <vector>

#include "core/dvr.h"
#include "core/i_spendable.h"
#include "core/item_type_data.h"
#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/cash_area.h"
#include "economy/cash_area_ab_test.h"
#include "economy/cash_area_activator.h"
#include "economy/cash_area_links.h"
#include "economy/cash_area_tutorial.h"
#include "economy/earning_rate.h"
#include "economy/pace_label.h"
#include "economy/resource_panel.h"
#include "economy_fixture.h"
#include "fish/fish_module.h"
#include "items/carrier.h"
#include "platform/physics/physics_module.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "services/memory_remote_config.h"
#include "ui/camera_anim_manager.h"
#include "ui/number_format.h"

namespace tp::test {
namespace {

/// What an area unlocks, reduced to the calls it gets.
class SpendProbe : public Component, public ISpendable {
 public:
  std::vector<std::string> Calls;
  void Unlock(bool Active) override { Calls.push_back(Active ? "Unlock(true)" : "Unlock(false)"); }
  void JustUnlocked() override { Calls.push_back("JustUnlocked"); }
};

/// The player as an area sees it: a carrier that is the player and says when it stands still.
class AreaProbePlayer : public Carrier {
 public:
  bool IsPlayer() const override { return true; }
  void Stand(bool still) { OnDeplete()(this, still); }
};

using Calls = std::vector<std::string>;
using Notes = std::vector<int>;

constexpr const char* kArea = "0f7c2a9e-5b1d-4c3e-9a8f-2d6e1b7c4a50";
constexpr const char* kNext = "6b1d2f3a-0c4e-4d5f-8a9b-1c2d3e4f5a6b";

class CashAreaTest : public EconomyTest {
 protected:
  CashAreaTest() {
    TypeRegistry& r = TypeRegistry::global();
    registerFishTypes(r);
    r.add<SpendProbe>("SpendProbe");
    r.add<AreaProbePlayer>("AreaProbePlayer");
    installPhysics(tw.world());
    TutorialLink::Reset();
    LevelLoad::CurrentLevel = 1;
    LevelLoad::WorldKey = "World_1";
    Prefs::setInt("World_1CashCheck", 0);  // no first-visit top-up: the tests give the cash
  }
  ~CashAreaTest() override { TutorialLink::Reset(); }

  /// Loads a fixture of tests/fixtures/economy/area and lets the physics see who stands where.
  void load(const std::string& file) {
    std::string error;
    ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/area/" + file, &error)) << error;
    tw.step(5);
  }
  /// Loads with `cash` in the player's pocket.
  void load(const std::string& file, int cash) {
    Prefs::setInt("Currency_Cash", cash);
    load(file);
  }
  CashArea& area(const char* guid = kArea) {
    SceneObject* o = tw->findByGuid(guid);
    EXPECT_NE(o, nullptr) << guid;
    return *o->getComponent<CashArea>();
  }
  SceneObject& object(const char* name) { return *tw->findObject(name); }
  SpendProbe& probe(const char* name) { return *object(name).getComponent<SpendProbe>(); }
  AreaProbePlayer& player() { return *object("Player").getComponent<AreaProbePlayer>(); }
  int cash() { return CurrencyManager::Instance()->GetAmount(ItemType::Cash); }
  static std::string label(CashArea& a) {
    Resource_Tab* tab = a.UIPanel->Tabs.at(ItemType::Cash).get();
    return tab ? tab->Amount_txt->text : "<no tab>";
  }
  /// Runs `seconds` of frames; the value of every note the area sent meanwhile. With `standFirst`
  /// the player stops moving just before (the first note leaves at once).
  Notes run(CashArea& a, float seconds, bool standFirst = false) {
    Notes sent;
    int last = a.GetCalculateAmount();
    if (standFirst) {
      player().Stand(true);
      if (a.GetCalculateAmount() < last) sent.push_back(last - a.GetCalculateAmount());
      last = a.GetCalculateAmount();
    }
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      tw.step();
      if (a.GetCalculateAmount() < last) sent.push_back(last - a.GetCalculateAmount());
      last = a.GetCalculateAmount();
    }
    return sent;
  }
  Notes stand(CashArea& a, float seconds) { return run(a, seconds, true); }
  void reload(const std::string& file) {
    LevelLoad::CallSave(false);
    load(file);
  }
};

TEST_F(CashAreaTest, PaceBesideThePriceFollowsTheCashAndTheEarningRate) {
  EarningRate::reset();
  load("area.json", 100);
  CashArea& a = area();
  SceneObject* o = tw->createObject("Pace", &a.object());
  Text* text = o->addComponent<Text>();
  PaceLabel* pace = o->addComponent<PaceLabel>();
  tw.step();
  EXPECT_EQ(pace->Price(), Money{250});
  EXPECT_EQ(text->text, "") << "no rate yet: nothing shown";
  EarningRate::record(150);  // 150 picked up: spread over a minute, 2.5 a second
  pace->Refresh();
  EXPECT_EQ(text->text, "in 1 m");  // 150 short at 2.5 a second
  CurrencyManager::Instance()->Add(ItemType::Cash, 150);
  pace->Refresh();
  EXPECT_EQ(text->text, "now");
  stand(a, 3.0f);  // paid: no price, no wait
  EXPECT_FALSE(pace->Price());
  EarningRate::reset();
}

TEST_F(CashAreaTest, StandingStillPaysAlongTheCurveAndTheLastLandingUnlocks) {
  load("area.json", 1000);
  CashArea& a = area();
  SpendProbe& tank = probe("Tank");
  EXPECT_EQ(tank.Calls, Calls{"Unlock(false)"});
  EXPECT_TRUE(a.object().activeSelf());
  EXPECT_FALSE(tw->findByGuid(kNext)->activeSelf());
  EXPECT_EQ(label(a), "250");
  EXPECT_EQ(a.Key(), std::string("World_1") + kArea + "Cash");

  EXPECT_EQ(stand(a, 1.0f), (Notes{10, 20, 40, 80, 100}));  // the last note is the exact rest
  EXPECT_EQ(cash(), 750);
  // Everything is paid but the last note is still flying: nothing is unlocked yet.
  EXPECT_EQ(a.GetCalculateAmount(), 0);
  EXPECT_GT(a.GetCurrentAmount(), 0);
  EXPECT_EQ(tank.Calls, Calls{"Unlock(false)"});

  EXPECT_EQ(run(a, 0.6f), Notes{});
  EXPECT_EQ(tank.Calls, (Calls{"Unlock(false)", "JustUnlocked"}));
  EXPECT_FALSE(a.object().activeSelf());
  EXPECT_TRUE(tw->findByGuid(kNext)->activeSelf());
  EXPECT_EQ(Prefs::getInt(a.Key(), -1), 0);
  EXPECT_EQ(cash(), 750);
}

// A purchase is never split by a save: with the whole price sent and notes still in the air, the
// save completes the purchase first, so what it writes has the money gone, the area paid and the
// target's opening done, all three.
TEST_F(CashAreaTest, ASaveWhileTheLastNotesFlyCompletesThePurchaseFirst) {
  struct Case {
    const char* name;
    bool byAdvert;  // else by standing still until every note has left, the last still flying
    int cashAfter;
  };
  const Case cases[] = {
      {"last notes flying", false, 750},
      {"a watched advert, before its next frame", true, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tw.prefs().deleteAll();
    Prefs::setInt("World_1CashCheck", 0);
    load("area.json", 1000);
    CashArea& a = area();
    if (c.byAdvert)
      a.WatchedAD();
    else
      EXPECT_EQ(stand(a, 1.0f).size(), 5u);
    EXPECT_EQ(a.GetCalculateAmount(), 0);
    EXPECT_FALSE(a.IsClosed());
    EXPECT_EQ(probe("Tank").Calls, Calls{"Unlock(false)"});
    EXPECT_TRUE(Purchase::IsPending(&a));
    Purchase::TakeSaveRequest();

    LevelLoad::CallSave(false);
    EXPECT_EQ(probe("Tank").Calls, (Calls{"Unlock(false)", "JustUnlocked"}));
    EXPECT_TRUE(a.IsClosed());
    EXPECT_FALSE(Purchase::IsPending(&a));
    EXPECT_EQ(tw.prefs().getInt(a.Key(), -1), 0);
    EXPECT_EQ(tw.prefs().getInt("Currency_Cash", -1), c.cashAfter);
    EXPECT_TRUE(Purchase::TakeSaveRequest()) << "a completed purchase asks for a save";

    run(a, 1.0f);  // the notes land on a finished area: nothing happens twice
    EXPECT_EQ(probe("Tank").Calls, (Calls{"Unlock(false)", "JustUnlocked"}));
    EXPECT_EQ(cash(), c.cashAfter);
    reload("area.json");
    EXPECT_EQ(probe("Tank").Calls, Calls{"Unlock(true)"});
  }
}

TEST_F(CashAreaTest, NotesShrinkToWhatThePlayerHasAndWaitForMore) {
  struct Case {
    int cash;
    Notes first;  // standing 3 s
    int topUp;
    Notes then;  // 3 s more after the top-up
  };
  const Case cases[] = {
      // 10, then min(240, 20, 15) = 15; the next needs min(225, 40, max(0, 1)) = 1.
      {25, {10, 15}, 1, {1}},
      // Below the first note: nothing however long; the value is not recomputed while waiting.
      {5, {}, 4, {}},
      {5, {}, 5, {10}},
  };
  for (const Case& c : cases) {
    tw.prefs().deleteAll();
    Prefs::setInt("World_1CashCheck", 0);
    load("area.json", c.cash);
    CashArea& a = area();
    EXPECT_EQ(stand(a, 3), c.first) << "cash " << c.cash;
    CurrencyManager::Instance()->Add(ItemType::Cash, c.topUp);
    EXPECT_EQ(run(a, 3), c.then) << "cash " << c.cash << " + " << c.topUp;
    EXPECT_TRUE(a.IsPaying());
  }
}

TEST_F(CashAreaTest, MovingStopsPaymentStandingResumesLeavingEndsIt) {
  load("area.json", 1000);
  CashArea& a = area();
  EXPECT_EQ(stand(a, 0.3f), (Notes{10, 20}));
  player().Stand(false);
  EXPECT_EQ(run(a, 2), Notes{});
  EXPECT_FALSE(a.IsPaying());
  EXPECT_EQ(a.GetCurrentAmount(), 220) << "notes already flying still land and count";

  EXPECT_EQ(stand(a, 0.1f), Notes{10}) << "standing again starts the curve over";

  player().object().setPosition(Vec3(0, 0, 30));
  EXPECT_EQ(run(a, 1), Notes{});
  EXPECT_EQ(a.GetCurrentContainer(), nullptr);
  EXPECT_EQ(stand(a, 1), Notes{}) << "standing still outside pays nothing";
  EXPECT_EQ(cash(), 1000 - 40);
}

TEST_F(CashAreaTest, PaymentsSurviveReloadsAndAreNeverTakenTwice) {
  load("area.json", 1000);
  EXPECT_EQ(stand(area(), 0.25f), (Notes{10, 20}));  // the second note is still in the air
  reload("area.json");                               // ...and counts as paid

  CashArea& a = area();
  EXPECT_EQ(Prefs::getInt(a.Key(), -1), 220);
  EXPECT_EQ(a.GetCurrentAmount(), 220);
  EXPECT_EQ(label(a), "220");
  EXPECT_TRUE(a.IsTouched());
  EXPECT_EQ(cash(), 970);
  EXPECT_EQ(probe("Tank").Calls, Calls{"Unlock(false)"});

  Notes rest = stand(a, 3);
  EXPECT_EQ(std::accumulate(rest.begin(), rest.end(), 0), 220);
  EXPECT_EQ(cash(), 750);
  EXPECT_EQ(probe("Tank").Calls, (Calls{"Unlock(false)", "JustUnlocked"}));

  // A finished area at load: off, its target restored without an opening, the chain shown.
  reload("area.json");
  EXPECT_FALSE(area().object().activeSelf());
  EXPECT_TRUE(area().IsClosed());
  EXPECT_EQ(probe("Tank").Calls, Calls{"Unlock(true)"});
  EXPECT_TRUE(tw->findByGuid(kNext)->activeSelf());
  EXPECT_EQ(probe("Tank2").Calls, Calls{"Unlock(false)"});
  player().Stand(true);
  tw.step(120);
  EXPECT_EQ(cash(), 750);
}

TEST_F(CashAreaTest, WatchedAdFinishesForFreeOnTheNextFrame) {
  load("area.json", 1000);
  CashArea& a = area();
  a.WatchedAD();
  EXPECT_EQ(probe("Tank").Calls, Calls{"Unlock(false)"}) << "never inside the advert's callback";
  EXPECT_TRUE(a.object().activeSelf());
  tw.step();
  EXPECT_EQ(probe("Tank").Calls, (Calls{"Unlock(false)", "JustUnlocked"}));
  EXPECT_FALSE(a.object().activeSelf());
  EXPECT_TRUE(tw->findByGuid(kNext)->activeSelf());
  EXPECT_EQ(Prefs::getInt(a.Key(), -1), 0);
  EXPECT_EQ(cash(), 1000);
}

TEST_F(CashAreaTest, PriceExperimentRepricesOnlyUntouchedAreas) {
  auto remote = std::make_shared<MemoryRemoteConfig>();
  Services::useRemoteConfig(remote);
  int tuned = 5000;
  for (const DVRField& f : DVR::Fields())
    if (f.name.starts_with("AQUARIUM_PRICE_")) remote->Set("I_" + std::string(f.name), ++tuned);
  remote->Set("I_WORLD_TWO_DOOR", 4321);
  ItemTypeData& items = *ItemTypeData::Shared();
  const int clownPrice = CashAreaABTest::GetAquariumValue(items.GetLevel(ItemType::ClownFish));
  const int lobsterPrice = CashAreaABTest::GetAquariumValue(items.GetLevel(ItemType::Lobster));
  ASSERT_GT(clownPrice, 5000);
  ASSERT_GT(lobsterPrice, 5000);
  const char* clown = "11111111-2222-4333-8444-555555555555";
  const char* lobster = "22222222-3333-4444-8555-666666666666";
  const char* door = "33333333-4444-4555-8666-777777777777";

  // The service is not ready at load: the authored prices hold until it is.
  load("ab.json", 1000);
  EXPECT_EQ(area(clown).CashAmount, 250);
  remote->MarkInitialised();
  EXPECT_EQ(area(clown).GetCalculateAmount(), clownPrice);
  EXPECT_EQ(area(lobster).GetCalculateAmount(), lobsterPrice);
  EXPECT_EQ(area(door).GetCalculateAmount(), 4321);
  EXPECT_EQ(label(area(lobster)), formatAmount(lobsterPrice));

  // Two notes into the clown area, the door partly paid; reload with the service ready.
  EXPECT_EQ(stand(area(clown), 0.3f), (Notes{10, 20}));
  player().Stand(false);
  Prefs::setInt(area(door).Key(), 200);
  reload("ab.json");
  EXPECT_TRUE(area(clown).IsTouched());
  EXPECT_EQ(area(clown).GetCurrentAmount(), clownPrice - 30);
  EXPECT_EQ(label(area(clown)), formatAmount(clownPrice - 30));
  EXPECT_EQ(area(door).GetCurrentAmount(), 200) << "a partly paid door keeps what is left";
  EXPECT_EQ(area(lobster).GetCurrentAmount(), lobsterPrice);
}

TEST_F(CashAreaTest, AquariumPricesByFishLevel) {
  const std::pair<int, int> cases[] = {{1, 100}, {2, 300}, {3, 1000}, {4, 950}, {0, 1000}, {29, 1000}};
  for (auto [level, price] : cases) EXPECT_EQ(CashAreaABTest::GetAquariumValue(level), price) << level;
}

TEST_F(CashAreaTest, TutorialAreaShowsWhenAffordablePointsAndCompletes) {
  load("tutorial.json", 60);
  auto& step = *object("Step").getComponent<CashArea_Tutorial>();
  int started = 0, completed = 0;
  step.OnTutorialStart().add(this, [&] { ++started; });
  step.OnTutorialComplete().add(this, [&] { ++completed; });
  step.TutorialPrepare();
  EXPECT_FALSE(step.object().activeSelf());

  step.OnTutorialTargeted();
  tw.step(10);
  EXPECT_FALSE(step.object().activeSelf()) << "60 of 100: not yet";
  EXPECT_EQ(started, 0);

  CurrencyManager::Instance()->Add(ItemType::Cash, 40);
  EXPECT_TRUE(step.object().activeSelf());
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(TutorialLink::IsPointerActive);
  CurrencyManager::Instance()->Spend(ItemType::Cash, 1, "");
  EXPECT_FALSE(TutorialLink::IsPointerActive) << "99 cannot pay the rest";
  CurrencyManager::Instance()->Add(ItemType::Cash, 1);

  tw.step(5);
  EXPECT_EQ(probe("Tank").Calls, Calls{"Unlock(false)"});
  player().Stand(true);
  tw.step(60);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(probe("Tank").Calls, (Calls{"Unlock(false)", "JustUnlocked"}));
  EXPECT_FALSE(step.object().activeSelf());
  EXPECT_EQ(cash(), 0);
  step.OnTutorialStart().remove(this);
  step.OnTutorialComplete().remove(this);
}

// A save from before the area was a step of the tutorial may hold it paid already: reached, the
// step starts and completes at once instead of waiting for a purchase that has happened.
TEST_F(CashAreaTest, ATutorialAreaPaidBeforeItsStepCameCompletesAtOnce) {
  Prefs::setInt(std::string("World_1") + "44444444-5555-4666-8777-888888888888Cash", 0);
  load("tutorial.json", 60);
  auto& step = *tw->findByGuid("44444444-5555-4666-8777-888888888888")->getComponent<CashArea_Tutorial>();
  EXPECT_TRUE(step.IsClosed());
  std::vector<std::string> events;
  step.OnTutorialStart().add(this, [&] { events.push_back("start"); });
  step.OnTutorialComplete().add(this, [&] { events.push_back("complete"); });
  step.OnTutorialTargeted();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
  EXPECT_FALSE(step.object().activeSelf()) << "a paid area stays off";
  EXPECT_EQ(probe("Tank").Calls, Calls{"Unlock(true)"}) << "and nothing is bought twice";
  EXPECT_EQ(cash(), 60);
  step.OnTutorialStart().remove(this);
  step.OnTutorialComplete().remove(this);
}

TEST_F(CashAreaTest, ActivatorRevealsItsTargetThenCompletes) {
  for (bool scripted : {false, true}) {
    SceneObject* target = tw->createObject("NextArea");
    SceneObject* holder = tw->createObject("Reveal");
    CashAreaActivator* step = scripted ? holder->addComponent<CashAreaActivator_Event>()
                                       : holder->addComponent<CashAreaActivator>();
    step->Target = target;
    step->FocusDelay = 0.5f;
    step->FinishDelay = 1;
    int started = 0, completed = 0;
    step->OnTutorialStart().add(this, [&] { ++started; });
    step->OnTutorialComplete().add(this, [&] { ++completed; });

    step->TutorialPrepare();
    EXPECT_FALSE(target->activeSelf());
    step->OnTutorialTargeted();
    if (scripted) {
      tw.step(60);
      EXPECT_EQ(started, 0) << "waits for the scripted camera to end";
      CameraAnimManager::OnAnimateEnd();
    }
    tw.step(24);  // 0.4 s
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(target->activeSelf());
    tw.step(12);  // 0.6 s
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(completed, 0);
    tw.step(60);
    EXPECT_EQ(completed, 1) << (scripted ? "scripted" : "plain");
    step->OnTutorialStart().remove(this);
    step->OnTutorialComplete().remove(this);
  }
}

}  // namespace
}  // namespace tp::test
