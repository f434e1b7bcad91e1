// The bonus-fish offer: it stands in front of a tank with room for its count, never two offers at
// one tank, moves on when not taken, and a taken offer drops its fish into that tank once.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/ad_watch_request.h"
#include "economy/economy_fixture.h"
#include "economy/fish_rv.h"
#include "fish/aquarium.h"
#include "fish/fish.h"
#include "fish/fish_module.h"
#include "fish/fish_spawner.h"
#include "fish/tank_calculator_cube.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/trigger_zone.h"
#include "platform/render/render_module.h"
#include "platform/scene/scene_object.h"
#include "services/ad_manager.h"
#include "services/services_module.h"
#include "services/simulated_ads.h"

namespace tp::test {
namespace {

class FishRVTest : public EconomyTest {
 protected:
  FishRVTest() {
    AdManager::Reset();
    FishRV::ResetForNewRun();
    Aquarium::ResetForNewRun();
    Purchase::Reset();
    Services::useAds(ads);
    registerFishTypes(TypeRegistry::global());
    registerRenderTypes(TypeRegistry::global());
    registerPhysicsTypes(TypeRegistry::global());
    installPhysics(tw.world());
    installServices(tw.world());
    std::string error;
    EXPECT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/offers.json", &error)) << error;
    attachPlayer(3);
    player->object().setTag("Carrier");
    body = player->object().addComponent<BoxCollider>();
    tw.step(2);
  }
  ~FishRVTest() override {
    AdManager::Reset();
    FishRV::ResetForNewRun();
    Aquarium::ResetForNewRun();
  }

  /// An unlocked tank of `kind` at x = `x` holding `fish` of `capacity`.
  Aquarium* tank(ItemType kind, float x, int capacity) {
    SceneObject* o = tw->createObject(std::string(itemTypeName(kind)) + "Tank");
    o->setActive(false);
    o->setPosition(Vec3(x, 0, 0));
    SceneObject* water = tw->createObject("Water", o);
    water->setPosition(Vec3(x, 1.5f, 0));
    auto* cube = water->addComponent<TankCalculator_Cube>();
    cube->Size = Vec3(3, 1, 2);
    SceneObject* zone = tw->createObject("CollectZone", o);
    zone->setPosition(Vec3(x, 0, 3));
    zone->addComponent<BoxCollider>()->setTrigger(true);
    auto* trigger = zone->addComponent<TriggerZone>();
    o->addComponent<FishSpawner>()->TargetTank = cube;
    auto* a = o->addComponent<Aquarium>();
    a->FishType = kind;
    a->MaxCount = capacity;
    a->DepleteRate = 0.2f;
    a->Tank = cube;
    a->CollectCol = trigger;
    a->Unlock(true);
    return a;
  }

  /// An offer of 3 or 4 fish (for 2 gems), first shown 2 s after its start.
  FishRV* offer(const char* name) {
    SceneObject* o = tw->createObject(name);
    o->setActive(false);
    SceneObject* sign = tw->createObject("Sign", o);
    SceneObject* zone = tw->createObject("Zone", o);
    zone->addComponent<BoxCollider>()->setTrigger(true);
    zone->addComponent<TriggerZone>();
    auto* f = o->addComponent<FishRV>();
    f->Graphic = sign;
    f->RefreshTimer = 20;
    f->RespawnDurationRange = Vec2(2, 4);
    f->CountRange = {3, 5};
    f->RequiredGem = 2;
    o->setActive(true);
    return f;
  }

  void run(float seconds) { tw.step(static_cast<int>(seconds * 4 + 0.5f), 0.25f); }
  void walkIn(FishRV* f) { f->Zone->OnEnter(*body); }

  std::shared_ptr<SimulatedAds> ads = std::make_shared<SimulatedAds>(AdsMode::None);
  BoxCollider* body = nullptr;
};

TEST_F(FishRVTest, StandsInFrontOfATankWithRoomAndNeverTwoAtOneTank) {
  Aquarium* clown = tank(ItemType::ClownFish, 0, 10);
  Aquarium* full = tank(ItemType::Lobster, 30, 2);  // never room for 3 or more
  FishRV* a = offer("OfferA");
  FishRV* b = offer("OfferB");
  tw.step();
  EXPECT_FALSE(a->Offered()) << "hidden until its first respawn time";
  run(2.5f);
  // Only the clown tank has room: one offer takes it, the other stays hidden and looks again.
  ASSERT_NE(a->Offered(), b->Offered());
  FishRV* up = a->Offered() ? a : b;
  FishRV* waiting = a->Offered() ? b : a;
  EXPECT_EQ(up->Target(), clown);
  EXPECT_TRUE(up->Graphic->activeSelf());
  EXPECT_FALSE(waiting->Graphic->activeSelf());
  EXPECT_GE(up->Count(), 3);
  EXPECT_LE(up->Count(), 4);
  const Vec3 at = up->object().position();
  EXPECT_NEAR(std::hypot(at.x - clown->object().position().x, at.z - clown->object().position().z),
              FishRV::kDistance, 1e-3);
  ASSERT_EQ(FishRV::CurrentAquas().size(), 1u);

  // However long the two keep looking, they never stand at the same tank, nor at the full one.
  Aquarium* turtle = tank(ItemType::Turtle, -30, 10);
  for (int i = 0; i < 400; ++i) {
    run(0.5f);
    if (a->Offered() && b->Offered()) {
      EXPECT_NE(a->Target(), b->Target()) << "at " << i;
    }
    for (FishRV* f : {a, b}) {
      if (f->Offered()) {
        EXPECT_NE(f->Target(), full);
      }
    }
  }
  std::set<Aquarium*> seen;
  for (const Ref<Aquarium>& r : FishRV::CurrentAquas()) seen.insert(r.get());
  EXPECT_EQ(seen.size(), FishRV::CurrentAquas().size()) << "each tank listed once";
  EXPECT_TRUE(seen.count(turtle) || seen.count(clown));
}

TEST_F(FishRVTest, ATakenOfferDropsItsFishIntoItsTankOnce) {
  Prefs::setInt("Currency_Gem", 2);
  tw.step();
  CurrencyManager::Instance()->Add(ItemType::Gem, 2 - CurrencyManager::Instance()->GetAmount(ItemType::Gem));
  Aquarium* clown = tank(ItemType::ClownFish, 0, 10);
  FishRV* f = offer("Offer");
  run(2.5f);
  ASSERT_TRUE(f->Offered());
  const int count = f->Count();
  walkIn(f);
  ADWatchRequest* mini = ADWatchRequest::Instance(false);
  ASSERT_TRUE(mini->IsActive());
  EXPECT_EQ(mini->GetEventName(), "BonusFish");
  EXPECT_EQ(mini->Header_txt->text, "x" + std::to_string(count) + " Clown Fish");
  mini->Watch();  // the two gems pay
  mini->Watch();
  EXPECT_TRUE(Purchase::TakeSaveRequest()) << "the reward and its price are saved at the end of the frame";
  EXPECT_FALSE(f->Offered());
  EXPECT_TRUE(FishRV::CurrentAquas().empty());
  run(4);
  EXPECT_EQ(clown->FishCount(), count) << "exactly the bonus, once";
  EXPECT_EQ(CurrencyManager::Instance()->GetAmount(ItemType::Gem), 0);
  run(4);
  EXPECT_TRUE(f->Offered()) << "back within the respawn range";
}

// The still fish on the sign: switched off with its offer, the same fish again for the next offer
// of its kind (an offer moves on every few seconds), replaced for another kind; never more than one.
TEST_F(FishRVTest, TheShownFishComesBackForItsKindAndIsReplacedForAnother) {
  Aquarium* clown = tank(ItemType::ClownFish, 0, 10);
  FishRV* f = offer("Offer");
  SceneObject* holder = tw->createObject("Holder", f->Graphic.get());
  f->FishHolder = holder;
  f->ItemData.target = tw->assets().findData("items");  // the game's fish templates
  ASSERT_NE(f->ItemData.target, nullptr);
  auto shown = [&] {
    EXPECT_LE(holder->childCount(), 1u) << "one still fish at a time";
    SceneObject* o = holder->child(0);
    return o && o->activeSelf() ? o : nullptr;
  };
  run(2.5f);
  ASSERT_TRUE(f->Offered());
  SceneObject* first = shown();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->getComponent<Fish>(), nullptr);
  EXPECT_EQ(first->getComponent<Fish>()->Type, ItemType::ClownFish);

  run(21);  // not taken: it moves on and is hidden for 5 s
  EXPECT_FALSE(f->Offered());
  EXPECT_EQ(shown(), nullptr) << "no fish while the offer is away";
  run(5);
  ASSERT_TRUE(f->Offered());
  EXPECT_EQ(shown(), first) << "the same kind: the same fish";

  run(21);
  Aquarium* lobster = tank(ItemType::Lobster, 30, 10);
  clown->object().setActive(false);  // only the lobsters are left to offer
  run(5);
  ASSERT_TRUE(f->Offered());
  ASSERT_EQ(f->Target(), lobster);
  SceneObject* second = shown();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getComponent<Fish>()->Type, ItemType::Lobster);
}

TEST_F(FishRVTest, AnOfferNotTakenMovesOnButWaitsForAnAdvertOnScreen) {
  ads->SetMode(AdsMode::Watch);
  ads->ShowSeconds = 8;
  Aquarium* clown = tank(ItemType::ClownFish, 0, 10);
  FishRV* f = offer("Offer");
  run(2.5f);
  ASSERT_TRUE(f->Offered());
  run(15);
  walkIn(f);
  ADWatchRequest::Instance(false)->Watch();  // no gems: the advert, which answers 8 s later
  run(6);
  EXPECT_TRUE(f->Offered()) << "its refresh time has come, but the advert is still up";
  const int count = f->Count();
  run(4);
  EXPECT_EQ(AdManager::counts().rewarded, 1);
  run(3);
  EXPECT_EQ(clown->FishCount(), count) << "the watched advert pays the offer it was for";
}

}  // namespace
}  // namespace tp::test
