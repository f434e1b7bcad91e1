// The legendary tank and the collection: how a damaged "Collection" value is read, how a pouring
// pushes the oldest fish out and sets the watchers' allowance, when OnFullDeplete comes (also in
// the tutorial), the per-kind save keys, and a kind that is collected once only.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/level_load.h"
#include "customers/customers_module.h"
#include "fish/aquarium_legendary.h"
#include "fish/collection_book.h"
#include "fish/fish_spawner.h"
#include "fish_scene.h"
#include "items/carrier_pack.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/trigger_zone.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/time/time.h"
#include "player/player_controller.h"
#include "support/log_capture.h"

namespace tp::test {
namespace {

// Length of one frame when the world is stepped at 60 per second. An event is seen only on a
// frame, so the time checks below allow it to come up to one frame off, plus a little for float
// rounding.
constexpr float kHallFrame = 1.0f / 60;

// Turns raw bytes into the Base64 text the preference holds, so that a case can spell out its
// bytes and then cut or spoil the text.
std::string bytesText(std::vector<unsigned char> bytes) {
  return encodeBase64(bytes);
}

// ---- the "Collection" codec ----

TEST(CollectionCodec, ReadsAsFarAsTheValueIsValid) {
  const std::vector<ItemType> legendary = {ItemType::Narwhale, ItemType::Whale, ItemType::Dolphin,
                                           ItemType::HammerHead};
  using B = std::vector<unsigned char>;
  // The bytes are a marker of 1, then four bytes a kind: 20 is Dolphin, 28 HammerHead, 14 Whale, 2
  // Narwhale, and 0x0F 0x27 0 0 reads as 9999. In the half-way case the 8 kept characters hold 6
  // bytes: the marker, the whole Dolphin and a single byte of HammerHead, so only Dolphin is read.
  // Bad Base64 ends the reading there, but a wrong marker or a kind that is unknown or not
  // legendary is reported and the kinds after it still count.
  struct Case {
    const char* what;
    std::string text;
    // Compared as a vector, so the order counts as well as the content.
    std::vector<ItemType> kinds;
    const char* fault;  // a word the fault must name; "" for none
  } cases[] = {
      {"absent or empty", "", {}, ""},
      {"the marker alone", "AQ==", {}, ""},
      {"two kinds", bytesText(B{1, 20, 0, 0, 0, 28, 0, 0, 0}), {ItemType::Dolphin, ItemType::HammerHead}, ""},
      {"a kind twice counts once", bytesText(B{1, 20, 0, 0, 0, 20, 0, 0, 0}), {ItemType::Dolphin}, ""},
      {"not Base64 after a valid start",
       bytesText(B{1, 20, 0, 0, 0, 28, 0, 0, 0}) + "!*",
       {ItemType::Dolphin, ItemType::HammerHead},
       "Base64"},
      {"not Base64 half-way",
       bytesText(B{1, 20, 0, 0, 0, 28, 0, 0, 0}).substr(0, 8) + "#AAA",
       {ItemType::Dolphin},
       "Base64"},
      {"not Base64 at all", "%%%%", {}, "Base64"},
      {"a wrong marker byte", bytesText(B{7, 20, 0, 0, 0}), {ItemType::Dolphin}, "marker"},
      {"a length not a multiple of 4",
       bytesText(B{1, 20, 0, 0, 0, 28, 0}),
       {ItemType::Dolphin},
       "multiple of 4"},
      {"an unknown kind number", bytesText(B{1, 0x0F, 0x27, 0, 0, 20, 0, 0, 0}), {ItemType::Dolphin}, "9999"},
      {"a kind that is not legendary",
       bytesText(B{1, 4, 0, 0, 0, 14, 0, 0, 0}),
       {ItemType::Whale},
       "legendary"},
      {"a negative number", bytesText(B{1, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}), {ItemType::Narwhale}, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CollectionBook::Read r = CollectionBook::Decode(c.text, legendary);
    EXPECT_EQ(r.kinds, c.kinds);
    // A case without a word demands an empty fault, which also pins that a repeated kind is
    // dropped silently and is not reported as damage.
    if (*c.fault)
      EXPECT_NE(r.fault.find(c.fault), std::string::npos) << r.fault;
    else
      EXPECT_EQ(r.fault, "");
  }
}

TEST(CollectionCodec, WritesTheMarkerAndFourBytesAKindLeastSignificantFirst) {
  EXPECT_EQ(CollectionBook::Encode({ItemType::Narwhale, ItemType::Whale}),
            bytesText({1, 2, 0, 0, 0, 14, 0, 0, 0}));
  // The literal pins the saved text without going through bytesText: bytes 1 2 0, 0 0 14 and 0 0 0
  // give AQIA, AAAO and AAAA. A change here would make existing saves unreadable.
  EXPECT_EQ(CollectionBook::Encode({ItemType::Narwhale, ItemType::Whale}), "AQIAAAAOAAAA");
  // The allowed kinds are passed in the opposite order on purpose: a decoder that walked this list
  // instead of the value would return Whale first.
  const CollectionBook::Read back =
      CollectionBook::Decode("AQIAAAAOAAAA", {ItemType::Whale, ItemType::Narwhale});
  EXPECT_EQ(back.kinds, (std::vector<ItemType>{ItemType::Narwhale, ItemType::Whale}))
      << "collection order kept";
}

// ---- the tank ----

class LegendaryTest : public FishScene {
 protected:
  LegendaryTest() {
    registerCustomersTypes(TypeRegistry::global());
    // The world key is the front part of the save keys, as in "World_1Legendary_Dolphin", so it
    // has to be set before a tank is built and reads its saved fish.
    LevelLoad::WorldKey = "World_1";
    Aquarium_legendary::ResetClassWide();
    CollectionBook::ResetForNewRun();
  }
  // The tanks' events and allowance belong to the class and outlive a test. This body runs before
  // the base class destroys its world, so the tanks still exist at this point.
  ~LegendaryTest() override { Aquarium_legendary::ResetClassWide(); }

  /// A legendary tank built in code: water, a pouring zone, a spawner beside it.
  Aquarium_legendary* tank(int capacity, std::vector<int> watch, float rate = 0.25f,
                           std::vector<ItemType> kinds = {}) {
    // Built by hand because the tank refers to its own water and zone. The object stays off until
    // all fields are set, as in make(). An empty `kinds` accepts every legendary kind; `watch` is
    // indexed by the number of fish held, so it needs capacity + 1 entries. Saved counts must be
    // in the preferences before this is called.
    SceneObject* o = world().createObject("Legendary");
    o->setActive(false);
    SceneObject* water = world().createObject("Water", o);
    water->setPosition(Vec3(0, 1.5f, 6));
    auto* cube = water->addComponent<TankCalculator_Cube>();
    cube->Size = Vec3(9, 2, 3);
    SceneObject* zone = world().createObject("Zone", o);
    zone->addComponent<BoxCollider>()->setTrigger(true);
    auto* trigger = zone->addComponent<TriggerZone>();
    o->addComponent<FishSpawner>()->TargetTank = cube;
    auto* a = o->addComponent<Aquarium_legendary>();
    a->MaxCount = capacity;
    a->WatchPerFish = std::move(watch);
    a->DepleteRate = rate;
    a->Tank = cube;
    a->CollectCol = trigger;
    a->Kinds = std::move(kinds);
    o->setActive(true);
    tw.step();
    return a;
  }

  // Calls the zone's event directly, so nobody has to move: a porter stands 40 m away and enters
  // just the tank named here, even if two tanks share a place. The carrier needs a BoxCollider,
  // which porter() adds and carrier() does not.
  static void enter(Aquarium_legendary* a, Carrier* c) {
    a->CollectCol->OnEnter(*c->object().getComponent<BoxCollider>());
  }
  static void leave(Aquarium_legendary* a, Carrier* c) {
    a->CollectCol->OnExit(*c->object().getComponent<BoxCollider>());
  }

  /// Records what the class-wide events report, with the game time of each OnFullDeplete.
  struct Listener {
    std::vector<ItemType> collected;
    std::vector<float> depleted;
    // The handlers capture this object's address, so a Listener must not be copied or moved and
    // has to live as long as the events can fire.
    Listener() {
      Aquarium_legendary::OnFishCollect.add(
          this, std::function<void(ItemType)>([this](ItemType k) { collected.push_back(k); }));
      Aquarium_legendary::OnFullDeplete.add(
          this, std::function<void()>([this] { depleted.push_back(Time::time); }));
    }
  };
};

TEST_F(LegendaryTest, PouringPastCapacityKeepsTheNewestAndAllowsWatchersForWhatItHolds) {
  Aquarium_legendary* a = tank(3, {0, 2, 4, 6}, 0.25f);
  EXPECT_EQ(Aquarium_legendary::WatchAllowance(), 0) << "an empty tank lets nobody watch";
  Listener events;
  TestCarrier* p = porter({{ItemType::HammerHead, 2}, {ItemType::Dolphin, 3}, {ItemType::ClownFish, 4}});
  // Taken before the entry because the first fish goes in at the entry itself, not one rate later.
  const float start = Time::time;
  enter(a, p);
  std::vector<Fish*> poured;
  // Looks at the tank before every step, so the fish from the entry and those pushed out later are
  // all noted, in order of arrival. Fish come 15 frames apart, so none slips through between two
  // looks. The limit of 240 frames keeps a pouring that never ends from hanging the test.
  for (int f = 0; f < 240 && events.depleted.empty(); ++f) {
    for (auto& r : a->CurrentFishs)
      if (std::ranges::find(poured, r.get()) == poured.end()) poured.push_back(r.get());
    tw.step();
  }
  ASSERT_EQ(poured.size(), 5u);
  EXPECT_EQ(a->FishCount(), 3);
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(poured[i]->object().activeSelf()) << "oldest " << i << " went back to its pool";
  for (int i = 2; i < 5; ++i)
    EXPECT_EQ(a->CurrentFishs[i - 2].get(), poured[i]) << "newest kept, oldest first";
  // Three Dolphins fill the tank, then two HammerHeads push out two of them. The allowance follows
  // the three fish left, entry 3 of the table, and not the five poured in.
  EXPECT_EQ(Aquarium_legendary::WatchAllowance(), 6);
  EXPECT_EQ(p->ItemCount(ItemType::ClownFish), 4) << "no legendary kind stays with the carrier";
  EXPECT_EQ(p->ItemCount(ItemType::Dolphin), 0);
  EXPECT_EQ(p->ItemCount(ItemType::HammerHead), 0);
  // The item table lists Dolphin before HammerHead: its fish go in first.
  EXPECT_EQ(events.collected, (std::vector<ItemType>{ItemType::Dolphin, ItemType::Dolphin, ItemType::Dolphin,
                                                     ItemType::HammerHead, ItemType::HammerHead}));
  ASSERT_EQ(events.depleted.size(), 1u);
  // Five fish, one every DepleteRate from the entry: the end comes a rate after the last one.
  EXPECT_NEAR(events.depleted[0] - start, 5 * 0.25f, kHallFrame + 1e-4f);
  // Five fish came in but each kind is stored once, in the order first collected, and without a
  // call to SaveData.
  EXPECT_EQ(CollectionBook::Load(nullptr), (std::vector<ItemType>{ItemType::Dolphin, ItemType::HammerHead}));
}

TEST_F(LegendaryTest, AllowanceSumsEveryTankOfTheSceneAndLeavesWithASwitchedOffTank) {
  Aquarium_legendary* a = tank(2, {0, 1, 3}, 0.1f, {ItemType::Dolphin});
  Aquarium_legendary* b = tank(2, {0, 2, 5}, 0.1f, {ItemType::HammerHead});
  enter(a, porter({{ItemType::Dolphin, 1}, {ItemType::HammerHead, 4}}));
  tw.step(60);
  EXPECT_EQ(a->FishCount(), 1);
  EXPECT_EQ(b->FishCount(), 0) << "a tank of one kind leaves the others with the carrier";
  enter(b, porter({{ItemType::HammerHead, 2}}));
  tw.step(60);
  // One fish in the first tank gives entry 1 of {0, 1, 3}, and two in the second give entry 2 of
  // {0, 2, 5}.
  EXPECT_EQ(Aquarium_legendary::WatchAllowance(), 1 + 5);
  // No step follows the switch, here or when it is undone, so the allowance has to change at once
  // and not on the next frame.
  b->object().setActive(false);
  EXPECT_EQ(Aquarium_legendary::WatchAllowance(), 1);
  b->object().setActive(true);
  EXPECT_EQ(b->FishCount(), 2) << "switched on again, it shows its fish again";
  EXPECT_EQ(Aquarium_legendary::WatchAllowance(), 6);
}

TEST_F(LegendaryTest, ACarrierLeavingStopsThePouringWithoutAnEnd) {
  Aquarium_legendary* a = tank(5, {0, 1, 2, 3, 4, 5}, 0.25f);
  Listener events;
  TestCarrier* p = porter({{ItemType::Dolphin, 4}});
  enter(a, p);
  // 20 frames are a third of a second: one fish goes in at the entry and one at 0.25 s, while the
  // third would be due at 0.5 s.
  tw.step(20);  // one more fish after a quarter second
  leave(a, p);
  // Two seconds would be ample for the other two fish, so a pouring that went on after the exit
  // would show in the counts.
  tw.step(120);
  EXPECT_EQ(a->FishCount(), 2);
  EXPECT_EQ(p->ItemCount(ItemType::Dolphin), 2);
  EXPECT_FALSE(a->Depleting());
  EXPECT_TRUE(events.depleted.empty());
}

TEST_F(LegendaryTest, TheTutorialStepWaitsForALegendaryCatchAndEndsThePouringOnItsOwnClock) {
  // The player, made before the tank so that the tank hears its inventory from onCreate.
  SceneObject* po = world().createObject("Player");
  po->setTag("Carrier");
  po->addComponent<BoxCollider>();
  auto* player = po->addComponent<PlayerController>();
  // The object is already switched on, so these fields are filled in after the component is added
  // but before the first step, in which the player starts.
  player->CurrentPack = player->Back_Pack =
      world().createObject("Hold", po)->addComponent<CarrierPack_Ship>();
  player->CatchCol = world().createObject("CatchZone", po);
  player->InventoryCapacity = 100;
  tw.step();
  Aquarium_legendary* a = tank(3, {0, 2, 4, 6}, 0.25f);
  Listener events;
  int started = 0, completed = 0;
  a->OnTutorialStart().add(this, std::function<void()>([&] { ++started; }));
  a->OnTutorialComplete().add(this, std::function<void()>([&] { ++completed; }));
  a->OnTutorialTargeted();
  EXPECT_EQ(started, 0) << "nothing legendary carried yet";
  player->AddToInventory(ItemType::ClownFish, 1);
  EXPECT_EQ(started, 0) << "an ordinary catch is not the step's";
  player->AddToInventory(ItemType::Dolphin, 1);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(a->InTutorial());
  player->AddToInventory(ItemType::Dolphin, 1);
  EXPECT_EQ(started, 1) << "it stopped waiting";

  const float start = Time::time;
  a->CollectCol->OnEnter(*po->getComponent<BoxCollider>());
  EXPECT_EQ(completed, 1) << "the step is done as the pouring starts";
  EXPECT_FALSE(a->InTutorial());
  tw.step(120);  // the pouring itself ends after two fish, half a second in
  ASSERT_EQ(events.collected.size(), 2u);
  EXPECT_TRUE(events.depleted.empty()) << "the pouring's own end waits for the tutorial's";
  // The end has to fall between two and four seconds after the entry, or these two waits no longer
  // lie on either side of it. Changing kTutorialDepleteDelay beyond that range means changing the
  // waits too.
  tw.step(120);
  ASSERT_EQ(events.depleted.size(), 1u) << "one end only";
  EXPECT_NEAR(events.depleted[0] - start, Aquarium_legendary::kTutorialDepleteDelay, kHallFrame + 1e-4f);
  // Later pourings end on their own again.
  player->AddToInventory(ItemType::Dolphin, 1);
  a->CollectCol->OnEnter(*po->getComponent<BoxCollider>());
  tw.step(60);
  EXPECT_EQ(events.depleted.size(), 2u);
  EXPECT_EQ(completed, 1);
}

TEST_F(LegendaryTest, SavesEveryKindItHeldAndForgetsFishPushedOut) {
  // Two saved Dolphins fill the tank from the start, so each HammerHead poured in pushes one out.
  Prefs::setInt("World_1Legendary_Dolphin", 2);
  Aquarium_legendary* a = tank(2, {0, 1, 2}, 0.1f);
  ASSERT_EQ(a->CountOf(ItemType::Dolphin), 2) << "the saved fish are back";
  enter(a, porter({{ItemType::HammerHead, 2}}));
  tw.step(60);
  a->SaveData();
  EXPECT_EQ(Prefs::getInt("World_1Legendary_HammerHead", -1), 2);
  // The default of -1 tells a written 0 from a missing key. The 0 must be written, or the old 2
  // would stay and bring the Dolphins back.
  EXPECT_EQ(Prefs::getInt("World_1Legendary_Dolphin", -1), 0) << "pushed out, they do not come back";
  EXPECT_FALSE(Prefs::hasKey("World_1Legendary_Stingray")) << "a kind never held writes nothing";
}

TEST_F(LegendaryTest, ADamagedCollectionKeepsItsValidKindsLogsOnceAndIsMendedByTheNextKind) {
  // Two kinds of damage in one value, the unknown number 9999 and trailing characters that are not
  // Base64, yet a single log line is expected even after two loads.
  const std::string damaged = bytesText({1, 20, 0, 0, 0, 0x0F, 0x27, 0, 0}) + "@@";
  Prefs::setString(CollectionBook::kKey, damaged);
  LogCapture log;
  EXPECT_EQ(CollectionBook::Load(nullptr), std::vector<ItemType>{ItemType::Dolphin});
  EXPECT_EQ(CollectionBook::Load(nullptr), std::vector<ItemType>{ItemType::Dolphin});
  EXPECT_EQ(log.lines("'Collection'"), 1) << log.text();
  EXPECT_FALSE(CollectionBook::Record(ItemType::Dolphin, nullptr)) << "never counted twice";
  EXPECT_EQ(Prefs::getString(CollectionBook::kKey), damaged) << "nothing new: the value is left as it was";
  EXPECT_FALSE(CollectionBook::Record(ItemType::ClownFish, nullptr)) << "only legendary kinds are collected";
  // A new kind rewrites the whole value from the kinds that could be read, which drops both the
  // 9999 and the stray characters.
  EXPECT_TRUE(CollectionBook::Record(ItemType::HammerHead, nullptr));
  EXPECT_EQ(Prefs::getString(CollectionBook::kKey),
            CollectionBook::Encode({ItemType::Dolphin, ItemType::HammerHead}));
}

}  // namespace
}  // namespace tp::test
