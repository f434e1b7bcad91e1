// Aquariums: how many fish a carrier pours and when the routine ends, one routine at a time, the
// pouring tutorial step, advert fish, the filled list, the saved count, unlocking and the purchase.
#include <map>
#include <memory>

#include "core/level_load.h"
#include "customers/customer_manager.h"
#include "customers/customers_module.h"
#include "fish/aquarium.h"
#include "fish/aquarium_tutorial.h"
#include "fish/fish_spawner.h"
#include "fish/stand_point.h"
#include "fish_scene.h"
#include "items/carrier_pack.h"
#include "platform/anim/clip_player.h"
#include "platform/device/device.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_zone.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_module.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_module.h"
#include "player/player_controller.h"
#include "services/memory_analytics.h"
#include "services/services.h"
#include "ui/item_icon.h"

namespace tp::test {
namespace {

constexpr float kFrame = 1.0f / 60;

class AquariumTest : public FishScene {
 protected:
  AquariumTest() {
    registerCustomersTypes(TypeRegistry::global());
    CustomerManager::ResetCounters();
    Device::reset();
    analytics = std::make_shared<MemoryAnalytics>();
    Services::useAnalytics(analytics);
  }
  ~AquariumTest() override {
    CustomerManager::ResetCounters();
    Services::useAnalytics(nullptr);
  }

  /// A tank of `kind` built in code: a water volume, a collection zone in front, a spawner beside
  /// the aquarium. `saved` fish are in the store before it starts.
  template <class A = Aquarium>
  A* tank(ItemType kind, int capacity, int saved = 0, float rate = 0.2f) {
    tw.prefs().setInt("World_1Aquarium_" + std::string(itemTypeName(kind)), saved);
    SceneObject* o = world().createObject("Aquarium");
    o->setActive(false);
    o->setPosition(Vec3(0, 0, 0));
    SceneObject* water = world().createObject("Water", o);
    water->setPosition(Vec3(4, 1.5f, 0));  // off the aquarium's origin: flights aim at the water itself
    auto* cube = water->addComponent<TankCalculator_Cube>();
    cube->Size = Vec3(3, 1, 2);
    SceneObject* zone = world().createObject("CollectZone", o);
    zone->setPosition(Vec3(0, 0, 3));
    zone->addComponent<BoxCollider>()->setTrigger(true);
    auto* trigger = zone->addComponent<TriggerZone>();
    o->addComponent<FishSpawner>()->TargetTank = cube;
    A* a = o->addComponent<A>();
    a->FishType = kind;
    a->MaxCount = capacity;
    a->DepleteRate = rate;
    a->Tank = cube;
    a->CollectCol = trigger;
    o->setActive(true);
    tw.step();
    return a;
  }

  /// The carrier's body entering the tank's collection zone.
  static void enter(Aquarium* a, Carrier* c) {
    a->CollectCol->OnEnter(*c->object().getComponent<BoxCollider>());
  }

  CustomerManager* registry() {
    return make<CustomerManager>("Customers", Vec3(0), [](CustomerManager&) {});
  }

  /// Steps `frames` frames; every fish of the tank that lands meanwhile (starts swimming) must
  /// land inside the water. Returns how many landed.
  int stepCheckingLandings(Aquarium* a, int frames) {
    std::map<Fish*, bool> flying;
    int landed = 0;
    for (int i = 0; i < frames; ++i) {
      for (auto& f : a->CurrentFishs)
        if (f && !f->CanMove) flying[f.get()] = true;
      tw.step();
      for (auto& [f, inAir] : flying)
        if (inAir && f->CanMove) {
          inAir = false;
          ++landed;
          EXPECT_TRUE(a->Tank->IsInTank(f->object().position())) << "landed outside the water";
        }
    }
    return landed;
  }

  static bool filled(Aquarium* a) {
    auto& list = CustomerManager::Instance()->FilledAquariums;
    return std::ranges::any_of(list, [a](const Ref<Aquarium>& r) { return r.get() == a; });
  }

  std::shared_ptr<MemoryAnalytics> analytics;
};

/// Records the game time of every OnFullDeplete of a tutorial tank (its completion event).
struct DepleteClock {
  std::vector<float> times;
  void watch(Aquarium_Tutorial* a) {
    a->OnTutorialTargeted();
    a->OnTutorialComplete().add(this, std::function<void()>([this, a] {
                                  times.push_back(Time::time);
                                  a->OnTutorialTargeted();  // keep listening to the next routine too
                                }));
  }
};

// ---- pouring ----

TEST_F(AquariumTest, ACarrierPoursWhatFitsOnePerDepleteRateAndTheRoutineEndsOneRateAfterTheLast) {
  struct Case {
    int capacity, holding, carried;
    int poured;
  } cases[] = {
      {10, 7, 12, 3},  // the capacity decides
      {10, 0, 4, 4},   // the carrier's load decides
      {3, 0, 3, 3},    // both at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << " holding " << c.holding << " carried "
                                    << c.carried);
    auto* a = tank<Aquarium_Tutorial>(ItemType::ClownFish, c.capacity, c.holding, 0.25f);
    ASSERT_EQ(a->FishCount(), c.holding);
    DepleteClock clock;
    clock.watch(a);
    TestCarrier* p = porter({{ItemType::ClownFish, c.carried}, {ItemType::Turtle, 2}});
    Device::reset();
    const float start = Time::time;
    enter(a, p);
    EXPECT_EQ(a->FishCount(), c.holding + 1) << "the first fish goes in at once";
    EXPECT_EQ(stepCheckingLandings(a, 120), c.poured);

    EXPECT_EQ(a->FishCount(), c.holding + c.poured);
    EXPECT_EQ(p->ItemCount(ItemType::ClownFish), c.carried - c.poured);
    EXPECT_EQ(p->ItemCount(ItemType::Turtle), 2) << "other kinds stay with the carrier";
    const auto& buzz = Device::vibrations();
    ASSERT_EQ(buzz.size(), static_cast<size_t>(c.poured));
    EXPECT_FLOAT_EQ(buzz[0].time, start);
    ASSERT_EQ(clock.times.size(), 1u);
    // Each gap is DepleteRate, give or take the frame the wait ends in.
    for (size_t i = 1; i <= buzz.size(); ++i) {
      const float t = i < buzz.size() ? buzz[i].time : clock.times[0];
      EXPECT_GE(t - buzz[i - 1].time, 0.25f - 1e-4f) << "gap " << i;
      EXPECT_LE(t - buzz[i - 1].time, 0.25f + kFrame + 1e-4f) << "gap " << i;
    }
    // Every fish has landed and swims in the tank, out of the carriers' reach.
    for (auto& f : a->CurrentFishs) {
      ASSERT_TRUE(f);
      EXPECT_TRUE(f->CanMove);
      EXPECT_EQ(f->Tank.get(), a->Tank.get());
      EXPECT_FALSE(f->Col->enabled());
      EXPECT_EQ(f->object().parent(), &a->object());
    }
    world().destroy(&a->object());
    world().destroy(&p->object());
    tw.step();
  }
}

TEST_F(AquariumTest, ACarrierEnteringWhileARoutineRunsStartsNothingUntilItEntersAgainAfterwards) {
  Aquarium* a = tank(ItemType::ClownFish, 10, 0, 0.25f);
  TestCarrier* first = porter({{ItemType::ClownFish, 3}});
  TestCarrier* second = porter({{ItemType::ClownFish, 5}}, Vec3(-40, 0, 0));
  enter(a, first);
  tw.step(5);
  enter(a, second);
  enter(a, first);  // leaving does not stop the routine and coming back does not start another
  tw.step(60);
  EXPECT_FALSE(a->Depleting());
  EXPECT_EQ(a->FishCount(), 3);
  EXPECT_EQ(second->ItemCount(ItemType::ClownFish), 5);

  enter(a, second);
  tw.step(120);
  EXPECT_EQ(a->FishCount(), 8);
  EXPECT_EQ(second->ItemCount(ItemType::ClownFish), 0);
}

TEST_F(AquariumTest, AFullTankStartsNoRoutineAndAnEmptyHandedCarrierEndsOneAtOnce) {
  auto* full = tank<Aquarium_Tutorial>(ItemType::ClownFish, 4, 4);
  DepleteClock fullClock;
  fullClock.watch(full);
  enter(full, porter({{ItemType::ClownFish, 3}}));
  EXPECT_FALSE(full->Depleting());
  tw.step(60);
  EXPECT_TRUE(fullClock.times.empty()) << "a full tank runs no routine";
  EXPECT_EQ(full->FishCount(), 4);
  world().destroy(&full->object());
  tw.step();

  // The pouring tutorial step: targeted, then a carrier with none of the kind walks in.
  auto* a = tank<Aquarium_Tutorial>(ItemType::ClownFish, 10);
  EXPECT_EQ(a->EventName(), "PourFish1");
  EXPECT_EQ(a->Type(), TutorialType::Full);
  int started = 0, completed = 0;
  a->OnTutorialStart().add(this, std::function<void()>([&] { ++started; }));
  a->OnTutorialComplete().add(this, std::function<void()>([&] { ++completed; }));
  enter(a, porter({{ItemType::Turtle, 3}}, Vec3(0, 0, 40)));
  EXPECT_EQ(completed, 0) << "a routine before the step began completes nothing";
  a->OnTutorialTargeted();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(a->IsInTutorial);
  enter(a, porter({{ItemType::Turtle, 3}}, Vec3(0, 0, -40)));
  EXPECT_EQ(completed, 1) << "nothing to pour: the routine ends at once";
  EXPECT_FALSE(a->IsInTutorial);
  EXPECT_FALSE(a->Depleting());
  EXPECT_EQ(a->FishCount(), 0);
}

// ---- advert fish ----

TEST_F(AquariumTest, AdvertFishFillOnlyTheFreePlacesAfterOneDepleteRate) {
  struct Case {
    int capacity, holding, count;
    int added;
  } cases[] = {{10, 8, 5, 2}, {10, 0, 5, 5}, {6, 6, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << " holding " << c.holding);
    Aquarium* a = tank(ItemType::ClownFish, c.capacity, c.holding, 0.5f);
    a->SpawnADFish(c.count);
    tw.step(25);  // 0.42 s
    EXPECT_EQ(a->FishCount(), c.holding) << "nothing before DepleteRate";
    tw.step(6);
    if (c.added > 0) {
      EXPECT_EQ(a->FishCount(), c.holding + 1);
      Fish* dropped = a->CurrentFishs.back().get();
      EXPECT_GT(dropped->object().position().y, a->Tank->object().position().y + 5)
          << "it drops in from above";
      EXPECT_FALSE(dropped->CanMove) << "no swimming in the air";
    }
    EXPECT_EQ(stepCheckingLandings(a, 120), c.added);
    EXPECT_EQ(a->FishCount(), c.holding + c.added);
    for (auto& f : a->CurrentFishs) EXPECT_TRUE(f->CanMove);
    world().destroy(&a->object());
    tw.step();
  }
}

// ---- buyers and the filled list ----

TEST_F(AquariumTest, AnEmptiedTankLeavesTheFilledListAndTheNextFishPouredPutsItBack) {
  registry();
  Aquarium* a = tank(ItemType::ClownFish, 10, 2);
  EXPECT_TRUE(filled(a));
  EXPECT_EQ(CustomerManager::FishCount, 2);
  Fish* oldest = a->CurrentFishs.front().get();
  EXPECT_EQ(a->GetFish(), oldest);
  EXPECT_TRUE(filled(a));
  a->GetFish();
  EXPECT_FALSE(a->HasFish());
  EXPECT_FALSE(filled(a));
  EXPECT_EQ(CustomerManager::FishCount, 0);

  // A buyer waits for a fish; the one poured in wakes it once it has landed, and only it.
  int woken = 0;
  a->EnqueuePersitant([&] { ++woken; });
  a->EnqueuePersitant([&] { woken += 10; });
  enter(a, porter({{ItemType::ClownFish, 1}}));
  EXPECT_TRUE(filled(a));
  EXPECT_EQ(CustomerManager::FishCount, 1);
  EXPECT_EQ(CustomerManager::Instance()->FilledAquariums.size(), 1u);
  EXPECT_EQ(woken, 0) << "the fish is still flying";
  tw.step(60);
  EXPECT_EQ(woken, 1);
}

TEST_F(AquariumTest, ATankSwitchedOffAfterTheSceneChangeResetTakesOnlyItsNewFishOffTheTally) {
  // Leaving a world: the scene-change broadcast resets the tally first, and the world's tanks are
  // switched off afterwards, as its objects are torn down. The next world's tally must not start
  // below zero (no buyer would come while it says no fish are free).
  registry();
  Aquarium* old = tank(ItemType::ClownFish, 10, 4);
  Aquarium* kept = tank(ItemType::SeaHorse, 10, 3);
  ASSERT_EQ(CustomerManager::FishCount, 7);
  CustomerManager::ResetCounters();
  old->object().setActive(false);
  EXPECT_EQ(CustomerManager::FishCount, 0);
  // a tank that gains fish after the reset counts those, and only those come off again
  enter(kept, porter({{ItemType::SeaHorse, 2}}));
  tw.step(60);
  EXPECT_EQ(CustomerManager::FishCount, 2);
  kept->GetFish();
  kept->GetFish();
  kept->GetFish();  // one from before the reset
  EXPECT_EQ(CustomerManager::FishCount, 0);
  kept->object().setActive(false);
  EXPECT_EQ(CustomerManager::FishCount, 0);
  // switched on again, its parked fish count once more
  kept->object().setActive(true);
  EXPECT_EQ(CustomerManager::FishCount, kept->FishCount());
}

// ---- saving ----

TEST_F(AquariumTest, TheFishCountIsSavedPerWorldAndKindAndRestoredEvenAboveCapacity) {
  Aquarium* a = tank(ItemType::ClownFish, 10, 0, 0.1f);
  enter(a, porter({{ItemType::ClownFish, 3}}));
  tw.step(60);
  LevelLoad::CallSave(false);
  EXPECT_EQ(tw.prefs().getInt("World_1Aquarium_ClownFish", -1), 3);

  world().destroy(&a->object());
  tw.step();
  Aquarium* back = tank(ItemType::ClownFish, 10, 12);
  EXPECT_EQ(back->FishCount(), 12);
  EXPECT_EQ(back->FreeSpace(), -2);
  for (auto& f : back->CurrentFishs) EXPECT_FALSE(f->Col->enabled()) << "restored fish cannot be caught";
  Aquarium* turtles = tank(ItemType::Turtle, 10);
  EXPECT_EQ(turtles->FishCount(), 0) << "another kind has its own key";

  // A kind whose fish cannot be made (no template in this build) shows none but keeps its count.
  Aquarium* prawns = tank(ItemType::Prawn, 10, 5);
  EXPECT_EQ(prawns->FishCount(), 0);
  LevelLoad::CallSave(false);
  EXPECT_EQ(tw.prefs().getInt("World_1Aquarium_Prawn", -1), 5);
  EXPECT_EQ(tw.prefs().getInt("World_1Aquarium_ClownFish", -1), 12);
}

// ---- unlocking and buying ----

TEST_F(AquariumTest, UnlockingRegistersTheTankOnceAndTheSceneChangeForgetsTheList) {
  registry();
  Aquarium* locked = tank(ItemType::Turtle, 10);
  Aquarium* a = tank(ItemType::ClownFish, 10);
  locked->Unlock(false);
  EXPECT_FALSE(locked->object().activeSelf());
  EXPECT_FALSE(Aquarium::Aquariums) << "none until the first unlock";
  EXPECT_EQ(CustomerManager::BuyerTotalLimit, 0);

  a->Unlock(true);
  a->Unlock(true);
  EXPECT_EQ(CustomerManager::BuyerTotalLimit, 3);
  ASSERT_TRUE(Aquarium::Aquariums);
  ASSERT_EQ(Aquarium::Aquariums->size(), 1u);
  EXPECT_EQ((*Aquarium::Aquariums)[0].get(), a);
  ASSERT_EQ(CustomerManager::Instance()->AllAquariums.size(), 1u);

  LevelLoad::OnSceneChange();
  EXPECT_FALSE(Aquarium::Aquariums);
  locked->Unlock(true);
  EXPECT_TRUE(locked->object().activeSelf());
  ASSERT_TRUE(Aquarium::Aquariums);
  EXPECT_EQ(Aquarium::Aquariums->size(), 1u);
}

TEST_F(AquariumTest, BuyingATankRaisesTheFishingLevelAndReportsIt) {
  struct Case {
    int level;
    bool complete;
  } cases[] = {{0, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player level " << c.level);
    tw.prefs().setInt("player_Level_", c.level);
    PlayerController* player = make<PlayerController>("Player", Vec3(0, 0, -50), [](PlayerController&) {});
    Aquarium* a = tank(ItemType::Lobster, 10);  // a level-3 kind
    a->Unlock(false);
    analytics->Clear();
    const int limit = CustomerManager::BuyerTotalLimit;
    a->JustUnlocked();
    EXPECT_TRUE(a->object().activeSelf());
    EXPECT_EQ(CustomerManager::BuyerTotalLimit, limit + 3);
    EXPECT_EQ(player->FishingLevel, c.level + 1);

    const auto& ev = analytics->Events();
    ASSERT_EQ(ev.size(), c.complete ? 3u : 2u);
    EXPECT_EQ(ev[0].kind, AnalyticsEvent::Kind::Design);
    EXPECT_EQ(ev[0].name, "Aquarium_Open:3");
    EXPECT_EQ(ev[0].value, 0.0f);
    if (c.complete) {
      EXPECT_EQ(ev[1].kind, AnalyticsEvent::Kind::LevelComplete);
      EXPECT_EQ(ev[1].level, c.level);
    }
    EXPECT_EQ(ev.back().kind, AnalyticsEvent::Kind::LevelStart);
    EXPECT_EQ(ev.back().level, c.level) << "the level before the rise";
    world().destroy(&player->object());
    world().destroy(&a->object());
    tw.step();
  }
}

// ---- authored in a scene ----

// The scene places the template and sets its kind and capacity; a carrier's body walking into the
// collection zone in front of the (turned) tank pours through the physics world.
TEST_F(AquariumTest, ASceneTankFromTheTemplateTakesItsKindAndCapacityAndFillsFromAWalkIn) {
  registerUiTypes(TypeRegistry::global());
  registerRenderTypes(TypeRegistry::global());
  std::string error;
  ASSERT_TRUE(world().loadSceneFile(std::string(TP_FIXTURES_DIR) + "/fish/aquarium_scene.json", &error))
      << error;
  tw.step();
  Aquarium* a = nullptr;
  Aquarium_Tutorial* tutorial = nullptr;
  for (Aquarium* x : world().findComponents<Aquarium>())
    if (auto* t = dynamic_cast<Aquarium_Tutorial*>(x))
      tutorial = t;
    else
      a = x;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->MaxCount, 2) << "the tutorial tank reads the aquarium's fields";
  EXPECT_EQ(tutorial->DepleteRate, 0.5f);
  EXPECT_EQ(tutorial->BasePoint(), Vec3(-20, 0, 3));
  ASSERT_TRUE(a->Icon);
  ItemTypeData* items = ItemTypeData::Shared();
  EXPECT_EQ(a->Icon->icon, ItemIconName(ItemType::Turtle, items->GetIcon(ItemType::Turtle)));
  EXPECT_EQ(a->FishType, ItemType::Turtle);
  EXPECT_EQ(a->MaxCount, 4);
  ASSERT_TRUE(a->PointManager);
  const StandPoint stand = a->GetStandPoint();
  EXPECT_EQ(stand.ConnectedAquarium.get(), a);
  EXPECT_GT(glm::length(stand.Position - a->object().position()), 2.0f) << "buyers stand around the glass";

  TestCarrier* p = porter({{ItemType::Turtle, 6}}, Vec3(40, 0, 0));
  p->object().addComponent<Rigidbody>()->setKinematic(true);
  tw.step(2);
  EXPECT_FALSE(a->Depleting());
  p->object().setPosition(a->CollectCol->object().position() + Vec3(0, 0.5f, 0));
  tw.step(3);
  EXPECT_TRUE(a->Depleting() || a->FishCount() > 0) << "the walk-in started the pouring";
  stepCheckingLandings(a, 120);
  EXPECT_EQ(a->FishCount(), 4);
  EXPECT_EQ(p->ItemCount(ItemType::Turtle), 2);
  EXPECT_TRUE(filled(a));

  // Bought later in the same scene: the opening plays at the end of the frame.
  a->Unlock(false);
  a->JustUnlocked();
  EXPECT_FALSE(a->UnlockPS->isPlaying());
  tw.step();
  EXPECT_TRUE(a->UnlockPS->isPlaying());
  EXPECT_TRUE(a->UnlockAnim->isPlaying("PopIn"));
  EXPECT_EQ(a->FishCount(), 4) << "switching the tank off and on keeps its fish";
  for (auto& f : a->CurrentFishs)
    EXPECT_TRUE(f && f->object().activeInHierarchy()) << "none of them is in the pool";
  EXPECT_TRUE(filled(a));
}

// The fish of a full glass tank swim inside its glass: over a minute of play none pokes through a
// wall, sinks into the sand or rises above the rim, for every Sunny Bay kind (the largest, the
// turtle, included).
TEST_F(AquariumTest, FishOfAFullTemplateTankStayInsideTheGlass) {
  registerUiTypes(TypeRegistry::global());
  registerRenderTypes(TypeRegistry::global());
  world().createObject("Customers")->addComponent<CustomerManager>();
  const ItemType kinds[] = {ItemType::ClownFish, ItemType::SeaHorse, ItemType::Lobster, ItemType::Turtle};
  std::vector<Aquarium*> tanks;
  for (size_t i = 0; i < std::size(kinds); ++i) {
    tw.prefs().setInt("World_1Aquarium_" + std::string(itemTypeName(kinds[i])), 10);
    SceneObject* o = world().instantiate("Aquarium", nullptr, Vec3(10.0f * static_cast<float>(i), 0, 5),
                                         Quat(glm::radians(Vec3(0, 180, 0))));
    ASSERT_NE(o, nullptr);
    Aquarium* a = o->getComponent<Aquarium>();
    a->FishType = kinds[i];
    tanks.push_back(a);
  }
  tw.step();
  for (int frame = 0; frame < 60 * 60; ++frame) {
    tw.step();
    if (frame % 10 != 0) continue;
    for (Aquarium* a : tanks) {
      ASSERT_EQ(a->FishCount(), 10) << itemTypeName(a->FishType);
      const SceneObject* glass = a->object().find("Body/Glass");
      ASSERT_NE(glass, nullptr);
      const MeshRenderer* pane = glass->getComponent<MeshRenderer>();
      const Vec3 centre = glass->position(), half = pane->size * 0.5f;
      const float sandTop = a->object().find("Body/Sand")->position().y + 0.08f;
      for (const auto& f : a->CurrentFishs) {
        const Vec3 p = f->object().position();
        const Vec3 d = glm::abs(p - centre);
        EXPECT_LT(d.x, half.x - 0.1f)
            << itemTypeName(a->FishType) << " fish through a side at frame " << frame;
        EXPECT_LT(d.z, half.z - 0.1f)
            << itemTypeName(a->FishType) << " fish through the front at frame " << frame;
        EXPECT_GT(p.y, sandTop) << itemTypeName(a->FishType) << " fish in the sand at frame " << frame;
        EXPECT_LT(p.y, centre.y + half.y - 0.2f)
            << itemTypeName(a->FishType) << " fish over the rim at frame " << frame;
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace tp::test
