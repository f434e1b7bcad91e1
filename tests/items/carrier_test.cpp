// The carrier: which fish it frightens, lists and hooks (levels, space, hooked fish counting as
// carried), wearing them down into the pack, failed catches releasing everything, and the catch
// zone's lists when bodies or the zone itself go away without exit reports.

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "hookable_double.h"
#include "items/carrier.h"
#include "items/carrier_module.h"
#include "items/carrier_pack.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/type_registry.h"
#include "services/memory_analytics.h"
#include "services/services.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

// The smallest concrete carrier, counting its "full" flashes.
class TestCarrier : public Carrier {
 public:
  int MaxPickups = 0;
  bool IsPlayer() const override { return false; }
  void MaxPickup() override { ++MaxPickups; }
  static void describe(Schema<TestCarrier>& s) { describeCarrier(s); }
};

// A sign widget: records Activate calls, as the catch-zone marker gets them.
class TestSign : public Component {
 public:
  // Kept in call order, so back() is the state the marker was last told to show.
  std::vector<bool> Calls;
  void Activate(bool on) { Calls.push_back(on); }
  // Activate has to be published by name, because the carrier's code knows nothing of this test
  // type; marker() casts the field back to read the calls.
  static void describe(Schema<TestSign>& s) { s.method("Activate", &TestSign::Activate); }
};

class CarrierTest : public ::testing::Test {
 protected:
  CarrierTest() {
    resetCoreForNewRun();
    auto& r = TypeRegistry::global();
    registerCoreTypes(r);
    registerPhysicsTypes(r);
    registerCarrierTypes(r);
    r.add<TestFish>("TestFish");
    r.add<TestCarrier>("TestCarrier");
    r.add<TestSign>("TestSign");
    // The fixture keeps its own shared pointer to the analytics, so a test can read the recorded
    // events directly.
    Services::useAnalytics(analytics);
    SceneObject* o = tw->createObject("Carrier");
    carrier = o->addComponent<TestCarrier>();
    pack = tw->createObject("Pack", o)->addComponent<CarrierPack_Ship>();
    carrier->CurrentPack = pack;
    carrier->FishCol_sprite = tw->createObject("Marker", o)->addComponent<TestSign>();
  }
  // The body runs before the members are destroyed, so the services and core state are reset while
  // the world and its carrier still exist.
  ~CarrierTest() override {
    Services::reset();
    resetCoreForNewRun();
  }
  TestFish* fish(int level = 0, float health = 1, ItemType t = ItemType::ClownFish) {
    return TestFish::Make(tw.world(), t, level, health);
  }
  // Enter and exit reports are handed to the carrier directly. The fish stay at x = 50, where Make
  // puts them, and no test that uses these helpers depends on a real overlap.
  void enter(TestFish* f) { carrier->OnFishTriggerEnter(f->body()); }
  void exit(TestFish* f) { carrier->OnFishTriggerExit(f->body()); }
  bool hooked(TestFish* f) const {
    for (auto& c : carrier->HookedFishes)
      if (c.fish == f) return true;
    return false;
  }
  // Counts only the waiting fish: one that gets the hook moves out of this list into HookedFishes.
  size_t inRange() const { return carrier->InRangeFishes.size(); }
  TestSign& marker() { return static_cast<TestSign&>(*carrier->FishCol_sprite); }

  std::shared_ptr<MemoryAnalytics> analytics = std::make_shared<MemoryAnalytics>();
  TestWorld tw;
  TestCarrier* carrier = nullptr;
  CarrierPack_Ship* pack = nullptr;
};

// ---- who is frightened, listed and hooked ----

struct HookCase {
  // The load is put in as Prawn before the fish enters. The last three fields are the expected
  // results: taken into either list, on the hook, and whether the "full" flash came.
  const char* name;
  int carrierLevel, fishLevel, capacity, load;
  bool listedOrHooked, hookedNow, maxPickup;
};

class HookRules : public CarrierTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookRules, EveryFishIsFrightenedOnlySomeAreHooked) {
  const HookCase& c = GetParam();
  carrier->FishingLevel = c.carrierLevel;
  carrier->InventoryCapacity = c.capacity;
  if (c.load) carrier->AddToInventory(ItemType::Prawn, c.load);
  TestFish* f = fish(c.fishLevel);
  enter(f);
  EXPECT_EQ(f->Frightened, 1) << "every carrier frightens every fish it reaches";
  // A fish that gets the hook at once is no longer in the waiting list, so being in either place
  // counts as accepted.
  EXPECT_EQ(hooked(f) || inRange() == 1, c.listedOrHooked);
  EXPECT_EQ(hooked(f), c.hookedNow);
  EXPECT_EQ(f->Hooked, c.hookedNow);
  EXPECT_EQ(carrier->MaxPickups, c.maxPickup ? 1 : 0);
}

// A fish may be hooked up to and including the carrier's own level: 2 against 2 works, 3 against 2
// does not. A load of 3 in 3 places is full, while 2 in 3 leaves room for one. The flash needs a
// fish the carrier could otherwise take, so a full carrier stays quiet about one whose level is
// too high.
INSTANTIATE_TEST_SUITE_P(
    Table, HookRules,
    ::testing::Values(HookCase{"SameLevel", 2, 2, 5, 0, true, true, false},
                      HookCase{"LowerLevelFish", 3, 1, 5, 0, true, true, false},
                      HookCase{"HigherLevelFishFleesButIsNeverHooked", 2, 3, 5, 0, false, false, false},
                      HookCase{"FullOnlyFrightensAndFlashes", 0, 0, 3, 3, false, false, true},
                      HookCase{"FullAndTooHighNoFlash", 0, 1, 3, 3, false, false, false},
                      HookCase{"LastFreePlace", 0, 0, 3, 2, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrierTest, OneHookedAtATimeTheNextWaitsInEntryOrder) {
  TestFish* a = fish();
  TestFish* b = fish();
  TestFish* c = fish();
  enter(a);
  enter(b);
  enter(c);
  EXPECT_TRUE(hooked(a));
  // With one hook, a has it and b and c wait, hence 2 and not 3.
  EXPECT_EQ(inRange(), 2u);
  exit(a);  // the hooked fish swims off: the first waiting one replaces it
  EXPECT_FALSE(a->Hooked);
  EXPECT_EQ(a->Frightened, 0);
  EXPECT_TRUE(hooked(b));
  EXPECT_FALSE(hooked(c));
  // By the same rule c follows b onto the hook, so the last exit has to empty it with nobody left
  // to take over.
  exit(b);
  exit(c);
  EXPECT_TRUE(carrier->HookedFishes.empty());
  EXPECT_EQ(marker().Calls.back(), false) << "the marker fades once nothing is hooked";
}

// ---- wearing fish down ----

TEST_F(CarrierTest, AFishIsCaughtAfterItsHealthOverFishingPowerAndFliesIntoThePack) {
  carrier->FishingPower = 2;
  // The catch event is expected only with this switched on. The carrier's level, 4, and the fish
  // type both end up in its name.
  carrier->SendEvent = true;
  carrier->FishingLevel = 4;
  TestFish* f = fish(0, 1.0f, ItemType::ClownFish);  // 1 health at 2 per second: half a second
  enter(f);
  // 29 steps of 1/60 s at 2 per second take about 0.97 of the 1 health, so the fish still holds.
  // Two more steps bring the total to about 1.03 and it is caught.
  tw.step(29);
  EXPECT_EQ(carrier->ItemCount(ItemType::ClownFish), 0);
  tw.step(2);
  EXPECT_TRUE(f->CaughtOk);
  EXPECT_EQ(carrier->ItemCount(ItemType::ClownFish), 1) << "counted when the flight starts";
  EXPECT_TRUE(carrier->HookedFishes.empty());
  EXPECT_FALSE(f->Col->enabled());
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].name, "Fish_Catch:4:ClownFish");
  // Twelve steps are 0.2 s, twice the fish's PickDuration of 0.1 s, which leaves room for the
  // separate landing step.
  tw.step(12);  // the flight lands; the hold switches the fish off
  EXPECT_FALSE(f->object().activeSelf());
}

TEST_F(CarrierTest, FrenzyDrainsThreeAtOnceEachNeedingItsOwnPlace) {
  carrier->MaxHookedFishes = 3;
  carrier->InventoryCapacity = 4;
  carrier->AddToInventory(ItemType::Prawn, 2);  // two free places
  TestFish* f[4] = {fish(0, 0.5f), fish(0, 0.5f), fish(0, 0.5f), fish(0, 0.5f)};
  for (auto* x : f) enter(x);
  // Three hooks are allowed, but 2 carried plus 2 hooked already fill the 4 places, so the other
  // two fish wait.
  EXPECT_EQ(carrier->HookedFishes.size(), 2u) << "hooked fish count as carried";
  carrier->InventoryCapacity = 10;
  // New capacity is put to use by asking for a pick; one call fills one hook, 2 to 3. The next
  // call finds all three hooks taken and changes nothing.
  carrier->PickAFish();
  EXPECT_EQ(carrier->HookedFishes.size(), 3u);
  carrier->PickAFish();
  EXPECT_EQ(carrier->HookedFishes.size(), 3u) << "never more than MaxHookedFishes";
  // 0.5 health needs about 30 steps, and the power is not shared out between the hooked fish. The
  // fourth is hooked only when they are gone, so it needs a second round of the same length.
  tw.step(32);  // the three drain together; the fourth takes the first free hook
  EXPECT_EQ(carrier->ItemCount(ItemType::ClownFish), 3);
  EXPECT_TRUE(hooked(f[3]));
  tw.step(32);
  EXPECT_EQ(carrier->ItemCount(ItemType::ClownFish), 4);
  // The 2 Prawn from the start plus the 4 caught fish.
  EXPECT_EQ(carrier->InventoryItems, 6);
}

TEST_F(CarrierTest, CapacityDroppingBelowTheLoadReleasesEveryHookedFishAtTheNextCatch) {
  carrier->MaxHookedFishes = 3;
  carrier->InventoryCapacity = 10;
  TestFish* quick = fish(0, 0.2f);
  TestFish* slow1 = fish(0, 5);
  TestFish* slow2 = fish(0, 5);
  for (auto* x : {quick, slow1, slow2}) enter(x);
  ASSERT_EQ(carrier->HookedFishes.size(), 3u);
  // The 5 Prawn go in while there is room for 10. Lowering the capacity to 5 then makes the
  // carrier exactly full with three fish still on its hooks.
  carrier->AddToInventory(ItemType::Prawn, 5);
  carrier->InventoryCapacity = 5;  // the frenzy ends
  // Long enough to wear down 0.2 health but nowhere near 5, so only the quick fish asks to be
  // caught. That one refusal has to release the two slow ones as well.
  tw.step(14);
  EXPECT_FALSE(quick->CaughtOk);
  EXPECT_TRUE(carrier->HookedFishes.empty());
  EXPECT_FALSE(slow1->Hooked);
  EXPECT_FALSE(slow2->Hooked);
  EXPECT_EQ(carrier->ItemCount(ItemType::ClownFish), 0);
  EXPECT_EQ(marker().Calls.back(), false);
}

// ---- picking and handing over ----

TEST_F(CarrierTest, AConsumableIsPickedEvenWhenFullAndNeverCounted) {
  carrier->InventoryCapacity = 1;
  carrier->AddToInventory(ItemType::Prawn, 1);
  TestFish* golden = fish(0, 1, ItemType::GoldenFish);
  golden->IsConsumable = true;
  TestFish* plain = fish();
  EXPECT_FALSE(carrier->PickItem(plain));
  EXPECT_TRUE(carrier->PickItem(golden));
  // Checked before any step, because an ordinary catch would already be counted when its flight
  // starts.
  EXPECT_FALSE(carrier->HasItemType(ItemType::GoldenFish));
  tw.step(12);
  EXPECT_FALSE(golden->object().activeSelf()) << "consumed on arrival";
  EXPECT_EQ(carrier->InventoryItems, 1);
}

TEST_F(CarrierTest, GetItemsTakesOneAndRefusesAnEmptyKind) {
  carrier->AddToInventory(ItemType::Koi, 1);
  Ref<Item> out;
  EXPECT_TRUE(carrier->GetItems(ItemType::Koi, out));
  EXPECT_FALSE(carrier->GetItems(ItemType::Koi, out));
  // The refused call leaves the output empty, so a caller cannot mistake an earlier item for a new
  // one.
  EXPECT_FALSE(out);
  EXPECT_EQ(carrier->ItemCount(ItemType::Koi), 0);
  EXPECT_TRUE(carrier->HasItemType(ItemType::Koi)) << "a type once counted stays listed";
  EXPECT_EQ(carrier->InventoryItems, 0);
}

TEST_F(CarrierTest, GiveToCarrierEmptiesCountsButKeepsTheGiversTotal) {
  auto* player = tw->createObject("Player")->addComponent<TestCarrier>();
  carrier->AddToInventory(ItemType::Koi, 2);
  carrier->AddToInventory(ItemType::Cod, 1);
  carrier->GiveToCarrier(player);
  EXPECT_EQ(player->ItemCount(ItemType::Koi), 2);
  EXPECT_EQ(player->ItemCount(ItemType::Cod), 1);
  EXPECT_EQ(player->InventoryItems, 3);
  EXPECT_EQ(carrier->ItemCount(ItemType::Koi), 0);
  EXPECT_EQ(carrier->InventoryItems, 3);
}

// ---- the catch zone and silent leavers ----

TEST_F(CarrierTest, AFishWhoseColliderWentOffIsLetGoAtTheNextTick) {
  TestFish* a = fish();
  TestFish* b = fish();
  enter(a);
  enter(b);
  a->ActivateCol(false);  // another carrier picked it: no exit report comes
  // One step is enough, because the carrier looks over its fish on each tick and does not wait for
  // an exit report.
  tw.step();
  EXPECT_FALSE(a->Hooked);
  EXPECT_EQ(a->Frightened, 0);
  EXPECT_TRUE(hooked(b)) << "the waiting fish takes the hook";
}

TEST_F(CarrierTest, DisablingTheCarrierLetsEveryFishGo) {
  TestFish* a = fish();
  TestFish* b = fish();
  enter(a);
  enter(b);
  // There is no step before the checks: disabling has to release the hooked and the waiting fish
  // within the call itself.
  carrier->setEnabled(false);
  EXPECT_FALSE(a->Hooked);
  EXPECT_EQ(a->Frightened, 0);
  EXPECT_EQ(b->Frightened, 0);
  EXPECT_TRUE(carrier->HookedFishes.empty());
  EXPECT_EQ(inRange(), 0u);
}

// A real catch zone: the carrier's child "CatchZone" with a trigger box, and fish bodies moving in.
TEST_F(CarrierTest, SwitchingTheCatchZoneOffLetsEveryFishGoAndOnAgainRelistsThem) {
  installPhysics(tw.world());
  SceneObject* owner = tw->createObject("Worker");
  SceneObject* zone = tw->createObject("CatchZone", owner);
  auto* box = zone->addComponent<BoxCollider>();
  box->setTrigger(true);
  box->setSize(Vec3(4));
  zone->addComponent<TriggerZone>();
  // Added after the zone is complete. The test never sets CatchZone, so the carrier has to find
  // its child by itself, and the assertion below confirms that it did.
  auto* worker = owner->addComponent<TestCarrier>();
  ASSERT_TRUE(worker->CatchZone);
  // With 100 health neither fish can be worn down during the test, so the lists change only
  // through the zone.
  TestFish* f[2] = {fish(0, 100), fish(0, 100)};
  for (auto* x : f) x->object().addComponent<Rigidbody>()->setKinematic(true);
  // The first steps run with the fish still outside, at x = 50. Moving them to x = 0.5 then makes
  // a real entry into the box of size 4 around the origin.
  tw.step(2, 0.02f);
  for (auto* x : f) x->object().setPosition(Vec3(0.5f, 0, 0));
  tw.step(2, 0.02f);
  ASSERT_EQ(worker->HookedFishes.size(), 1u);
  ASSERT_EQ(worker->InRangeFishes.size(), 1u);

  // Again no step follows: switching the zone off must itself clear both lists and calm both fish.
  worker->SetCatchZoneActive(false);
  EXPECT_TRUE(worker->InRangeFishes.empty());
  EXPECT_TRUE(worker->HookedFishes.empty());
  for (auto* x : f) {
    EXPECT_EQ(x->Frightened, 0);
    EXPECT_FALSE(x->Hooked);
  }

  worker->SetCatchZoneActive(true);
  tw.step(2, 0.02f);
  EXPECT_EQ(worker->HookedFishes.size(), 1u) << "the zone's enter reports come again";
  EXPECT_EQ(worker->InRangeFishes.size(), 1u);
  // Exactly 1 shows that the earlier fright was taken back once and the new entry counted once; a
  // missed release would leave 2.
  for (auto* x : f) EXPECT_EQ(x->Frightened, 1);
}

}  // namespace
}  // namespace tp::test
