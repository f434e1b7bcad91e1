// Road segments: a shore with two segments for sale, one after the other. Buying one opens it with
// its clip, effects and the barrier sinking away; every later load finds it simply there with the
// barrier gone, and an unbought one off with its barrier showing that it can open. The segments
// offer their briefcase spots, and the price experiment prices them by world and place in the chain.

#include <numeric>
#include <string>
#include <vector>

#include "core/dvr.h"
#include "core/purchase.h"
#include "economy/cash_area.h"
#include "economy/segment.h"
#include "economy/segments_ab_test.h"
#include "economy_fixture.h"
#include "items/carrier.h"
#include "platform/anim/clip_player.h"
#include "platform/physics/physics_module.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_module.h"
#include "services/memory_remote_config.h"

namespace tp::test {
namespace {

/// The player as an area sees it: a carrier that is the player and says when it stands still.
class SegmentProbePlayer : public Carrier {
 public:
  bool IsPlayer() const override { return true; }
  void Stand(bool still) { OnDeplete()(this, still); }
};

constexpr const char* kYardArea = "5e6f7a8b-1c2d-4e3f-9a0b-1c2d3e4f5a60";
constexpr const char* kDunesArea = "6f7a8b9c-2d3e-4f50-8b1c-2d3e4f5a6b71";

class SegmentTest : public EconomyTest {
 protected:
  SegmentTest() {
    TypeRegistry& r = TypeRegistry::global();
    registerRenderTypes(r);
    registerPhysicsTypes(r);
    r.add<SegmentProbePlayer>("SegmentProbePlayer");
    installPhysics(tw.world());
    LevelLoad::CurrentLevel = 2;
    LevelLoad::WorldKey = "World_2";
    Prefs::setInt("World_2CashCheck", 0);  // no first-visit top-up: the tests give the cash
  }

  void load(int cash = -1) {
    if (cash >= 0) Prefs::setInt("Currency_Cash", cash);
    std::string error;
    ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/segment/road.json", &error)) << error;
    tw.step(5);
  }
  void reload() {
    LevelLoad::CallSave(false);
    load();
  }
  CashArea& area(const char* guid) { return *tw->findByGuid(guid)->getComponent<CashArea>(); }
  Segment& segment(const char* areaGuid) { return *dynamic_cast<Segment*>(area(areaGuid).Target.get()); }
  Segment& shore() { return *tw->findObject("Shore")->getComponent<Segment>(); }
  SegmentProbePlayer& player() { return *tw->findObject("Player")->getComponent<SegmentProbePlayer>(); }
  int cash() { return CurrencyManager::Instance()->GetAmount(ItemType::Cash); }
  static bool playing(const Segment& s, std::string_view clip) {
    const ClipPlayer* a = s.SegmentAnim.get();
    return a && a->isPlaying(clip);
  }
  static bool effectsPlaying(const Segment& s) {
    return std::ranges::any_of(s.ps, [](const Ref<ParticleSystem>& p) { return p && p->isPlaying(); });
  }
  static bool decorShown(const Segment& s) {
    return std::ranges::all_of(s.AdditionalAnim,
                               [](const Ref<ClipPlayer>& d) { return d && d->object().activeSelf(); });
  }
  /// Stands still in `a` until `seconds` have passed.
  void stand(float seconds) {
    player().Stand(true);
    tw.step(static_cast<int>(seconds * 60));
  }
};

TEST_F(SegmentTest, AnUnboughtSegmentIsOffAndItsBarrierShowsTheWayCanOpen) {
  load(0);
  Segment& yard = segment(kYardArea);
  EXPECT_FALSE(yard.object().activeSelf());
  EXPECT_FALSE(segment(kDunesArea).object().activeSelf());
  EXPECT_TRUE(shore().CloseBar->activeSelf());
  EXPECT_TRUE(playing(shore(), Segment::OpenMidClip));
  // The second segment's area is not on show yet, so it never told its segment anything: the
  // first segment's barrier plays nothing.
  EXPECT_FALSE(area(kDunesArea).object().activeSelf());
  EXPECT_FALSE(yard.SegmentAnim->isPlaying());
}

TEST_F(SegmentTest, BuyingASegmentPlaysItsOpeningAndTheNextLoadFindsItOpen) {
  load(1000);
  Segment& yard = segment(kYardArea);
  player().Stand(true);
  for (int i = 0; i < 180 && !area(kYardArea).IsClosed(); ++i) tw.step();
  EXPECT_EQ(cash(), 750);
  ASSERT_TRUE(area(kYardArea).IsClosed());

  // The fresh purchase: the segment is on and opening, the barrier behind it shows and sinks away.
  EXPECT_TRUE(yard.object().activeInHierarchy());
  EXPECT_TRUE(shore().CloseBar->activeSelf());
  EXPECT_TRUE(playing(shore(), Segment::CloseWallClip));
  EXPECT_TRUE(playing(yard, "Segment_Open"));
  EXPECT_TRUE(effectsPlaying(yard));
  EXPECT_FALSE(decorShown(yard)) << "the decorations wait for the opening clip";
  EXPECT_TRUE(area(kDunesArea).object().activeSelf()) << "the next segment is for sale";

  // The opening clip's events: the decorations show, then the effects stop.
  tw.step(50);
  EXPECT_TRUE(decorShown(yard));
  EXPECT_TRUE(effectsPlaying(yard));
  tw.step(45);
  EXPECT_TRUE(decorShown(yard));
  EXPECT_FALSE(effectsPlaying(yard));
  EXPECT_NEAR(shore().CloseBar->localScale().y, 0.02f, 1e-3f) << "sunk into the ground";
  EXPECT_TRUE(playing(yard, Segment::OpenMidClip)) << "the barrier's clip for the next one waited for the opening";

  // The next load: simply there, the barrier behind it gone, no opening played again.
  reload();
  Segment& again = segment(kYardArea);
  EXPECT_TRUE(again.object().activeInHierarchy());
  EXPECT_FALSE(shore().CloseBar->activeSelf());
  EXPECT_FALSE(playing(again, "Segment_Open"));
  EXPECT_FALSE(effectsPlaying(again));
  EXPECT_FALSE(segment(kDunesArea).object().activeSelf());
  EXPECT_TRUE(playing(again, Segment::OpenMidClip));
  EXPECT_EQ(cash(), 750);
}

// A purchase is never split by a crash: a save (the last one before a kill) in the middle of the
// payment keeps what was paid and the segment closed; a save with every note sent and the last
// still flying has the segment bought, its money gone and its opening done together.
TEST_F(SegmentTest, ASaveMidPaymentKeepsTheRestToPayAndASaveWithTheLastNoteFlyingKeepsThePurchase) {
  load(1000);
  player().Stand(true);
  tw.step(1);  // the first note (50) has left
  LevelLoad::CallSave(false);
  load();  // the kill: nothing after that save reaches the store
  EXPECT_EQ(area(kYardArea).GetCurrentAmount(), 200);
  EXPECT_EQ(cash(), 950);
  EXPECT_FALSE(segment(kYardArea).object().activeSelf());

  // The rest, 100 and 100: both leave, then the save comes before the last one lands.
  player().Stand(true);
  for (int i = 0; i < 60 && area(kYardArea).GetCalculateAmount() > 0; ++i) tw.step();
  ASSERT_EQ(area(kYardArea).GetCalculateAmount(), 0);
  ASSERT_FALSE(area(kYardArea).IsClosed());
  LevelLoad::CallSave(false);
  EXPECT_TRUE(segment(kYardArea).object().activeSelf()) << "the save completed the purchase first";
  load();
  EXPECT_TRUE(area(kYardArea).IsClosed());
  EXPECT_TRUE(segment(kYardArea).object().activeInHierarchy());
  EXPECT_FALSE(shore().CloseBar->activeSelf());
  EXPECT_EQ(cash(), 750);
}

TEST_F(SegmentTest, OpenSegmentsOfferTheirBriefcaseSpotsInWorldPositions) {
  std::vector<Vec3> offered;
  Subscription sub = Segment::OnOpened().subscribe([&offered](Segment& s) { s.BriefCaseSpots(offered); });
  load(1000);
  EXPECT_TRUE(offered.empty());
  std::vector<Vec3> open;
  Segment::OpenBriefCaseSpots(tw.world(), open);
  EXPECT_TRUE(open.empty()) << "the shore has none and the yard is not bought";

  stand(2.0f);
  const std::vector<Vec3> yard{{21, 0, 2}, {17, 0, 0}};
  EXPECT_EQ(offered, yard);
  Segment::OpenBriefCaseSpots(tw.world(), open);
  EXPECT_EQ(open, yard);

  // At every load the bought segment offers them again (a briefcase listens from its onCreate).
  reload();
  EXPECT_EQ(offered, (std::vector<Vec3>{yard[0], yard[1], yard[0], yard[1]}));
  // A scene change forgets every listener: a briefcase of the next scene subscribes anew.
  LevelLoad::CallSave(false);
  LevelLoad::OnSceneChange();
  LevelLoad::OnSceneChange.clear();
  offered.clear();
  load();
  EXPECT_TRUE(offered.empty());
}

TEST_F(SegmentTest, PricesComeFromTheTableByWorldAndPlaceAndSparePaidSegments) {
  auto remote = std::make_shared<MemoryRemoteConfig>();
  Services::useRemoteConfig(remote);
  remote->Set("I_EXPANSION_WORLDTWO_ONE", 3100);
  remote->Set("I_EXPANSION_WORLDTHREE_ONE", 3200);
  remote->Set("I_EXPANSION_WORLDTHREE_TWO", 3300);
  remote->Set("I_EXPANSION_WORLDFOUR_ONE", 3400);
  remote->Set("I_EXPANSION_WORLDFOUR_TWO", 3500);
  remote->MarkInitialised();
  struct Case {
    int world;
    int first, second;
  };
  const Case cases[] = {
      {2, 3100, 2000},  // world 2 has one tuned segment; any further one costs 2000
      {3, 3200, 3300},
      {4, 3400, 3500},
      {5, 2000, 2000},  // a world with no tuned segments
      {1, 2000, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("world " + std::to_string(c.world));
    LevelLoad::CurrentLevel = c.world;
    LevelLoad::WorldKey = "World_" + std::to_string(c.world);
    Prefs::setInt(LevelLoad::WorldKey + "CashCheck", 0);
    load(0);
    EXPECT_EQ(area(kYardArea).GetCalculateAmount(), c.first);
    EXPECT_EQ(area(kDunesArea).GetCalculateAmount(), c.second);
    EXPECT_EQ(SegmentsABTest::GetPrice(c.world, 0), c.first);
    EXPECT_EQ(SegmentsABTest::GetPrice(c.world, 1), c.second);
  }

  // A segment already partly paid keeps its saved rest when the tuned price differs.
  LevelLoad::CurrentLevel = 2;
  LevelLoad::WorldKey = "World_2";
  load(1000);
  player().Stand(true);
  tw.step(1);
  player().Stand(false);
  reload();
  EXPECT_EQ(area(kYardArea).GetCurrentAmount(), 3100 - 50);
  EXPECT_EQ(area(kDunesArea).GetCalculateAmount(), 2000);
}

}  // namespace
}  // namespace tp::test
