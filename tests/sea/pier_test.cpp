// The ship and its pier on a small fixture sea (tests/fixtures/sea/pier.json): the boarding offer
// paid by advert or gems under each advert mode, the joystick handed to the ship and back, the
// camera following the ship, and the docking countdown that stops when the ship sails out again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/core_module.h"
#include "core/level_load.h"
#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/ad_watch_request.h"
#include "economy/currency_manager.h"
#include "economy/shop_button_values.h"
#include "fish/fish.h"
#include "fish/fish_module.h"
#include "items/item.h"
#include "platform/anim/anim_module.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_module.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_module.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "player/player_controller.h"
#include "sea/pier.h"
#include "sea/sea_module.h"
#include "sea/ship.h"
#include "services/ad_manager.h"
#include "services/memory_analytics.h"
#include "services/services.h"
#include "services/services_module.h"
#include "services/simulated_ads.h"
#include "support/test_world.h"
#include "ui/camera_controller.h"
#include "ui/game_ui_module.h"

namespace tp::test {
namespace {

class PierTest : public ::testing::Test {
 protected:
  PierTest() {
    resetCoreForNewRun();
    resetGameUiForNewRun();
    AdManager::Reset();
    TutorialLink::Reset();
    Purchase::Reset();
    Device::reset();
    Services::reset();
    Services::useAnalytics(analytics);
    Services::useAds(ads);
    Input::reset();
    Input::setScreenSize({540, 960});
    ShopButton_ShipSpeed::SpeedMultiplier = 1;
    ShopButton_ShipCatch::CatchCount = 2;
    TypeRegistry& r = TypeRegistry::global();
    registerCoreTypes(r);
    registerServicesTypes(r);
    registerPhysicsTypes(r);
    registerAnimTypes(r);
    registerRenderTypes(r);
    registerUiTypes(r);
    registerGameUiTypes(r);
    registerFishTypes(r);
    registerSeaTypes(r);
  }
  ~PierTest() override {
    AdManager::Reset();
    Services::reset();
    resetCoreForNewRun();
    Input::reset();
  }

  /// The fixture sea with the player standing on the pier at fishing level `level`.
  void load(int level, int gems) {
    tw.reset();  // the old world first: it puts the preference store back
    tw = std::make_unique<TestWorld>(TP_ASSETS_DIR);
    World& w = tw->world();
    installPhysics(w);
    installAnim(w);
    installUi(w);
    installServices(w);
    w.setInputSource(input);
    LevelLoad::CurrentLevel = 4;
    LevelLoad::WorldKey = "World_4";
    Prefs::setInt("player_Level_", level);
    Prefs::setInt("Currency_Gem", gems);
    std::string error;
    ASSERT_TRUE(w.loadSceneFile(TP_FIXTURES_DIR "/sea/pier.json", &error)) << error;
    run(0.2f);
    pier = w.findComponents<Pier>().front();
    ship = Ship::Instance();
    player = PlayerController::Instance();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(player, nullptr);
  }
  /// Frames of one physics step each, for `seconds`.
  void run(float seconds) { tw->step(static_cast<int>(seconds / 0.02f + 0.5f), 0.02f); }
  void hold(Key k, float seconds) {
    input->key(k, true);
    run(seconds);
    input->key(k, false);
    run(0.04f);
  }
  ADWatchRequest& popup() { return *ADWatchRequest::Instance(false); }
  int gems() { return static_cast<int>(CurrencyManager::Instance()->GetAmount(ItemType::Gem)); }
  SceneObject* followed() { return CameraController::Instance()->Target.get(); }

  std::unique_ptr<TestWorld> tw;
  std::shared_ptr<QueuedInputSource> input = std::make_shared<QueuedInputSource>();
  std::shared_ptr<MemoryAnalytics> analytics = std::make_shared<MemoryAnalytics>();
  std::shared_ptr<SimulatedAds> ads = std::make_shared<SimulatedAds>(AdsMode::Watch);
  Pier* pier = nullptr;
  Ship* ship = nullptr;
  PlayerController* player = nullptr;
};

// The offer on the pier under each advert mode: a watched advert boards once its reward arrives, a
// closed one boards nobody and takes nothing, and without adverts the gems pay — or, too few, the
// popup says why and nothing happens.
TEST_F(PierTest, TheBoardingOfferPaysByAdvertOrGems) {
  struct Case {
    AdsMode mode;
    int gems;
    bool boards;
    int gemsAfter;
    const char* name;
  };
  const Case cases[] = {
      {AdsMode::Watch, 0, true, 0, "advert watched"},
      {AdsMode::Close, 0, false, 0, "advert closed"},
      {AdsMode::None, 5, true, 0, "no advert, gems enough"},
      {AdsMode::None, 4, false, 4, "no advert, one gem short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads->SetMode(c.mode);
    load(3, c.gems);
    ASSERT_TRUE(popup().IsActive()) << "standing on the pier opens the offer";
    EXPECT_TRUE(popup().IsEventName(Pier::EventName));
    EXPECT_FALSE(pier->IsBoarded());
    popup().Watch();
    if (c.mode == AdsMode::Watch) {
      run(0.5f);
      EXPECT_FALSE(pier->IsBoarded()) << "not before the reward arrives";
    }
    run(2);
    EXPECT_EQ(pier->IsBoarded(), c.boards);
    EXPECT_EQ(player->IsBoarded, c.boards);
    EXPECT_EQ(ship->CanMove(), c.boards);
    EXPECT_EQ(gems(), c.gemsAfter);
    EXPECT_EQ(followed() == &ship->object(), c.boards) << "the camera follows the ship aboard only";
    if (c.mode == AdsMode::None && !c.boards) {
      EXPECT_TRUE(popup().IsActive()) << "nothing happens: the offer stays up";
      const Text* status = popup().Status_txt.get();
      ASSERT_NE(status, nullptr);
      EXPECT_EQ(status->text, ADWatchRequest::NoAdvertText)
          << "too few gems and no advert: the popup says why";
    }
  }
}

// Aboard, the keys steer the ship and not the player; letting go stops the ship at once. Sailing
// back into the docking zone runs the countdown, sailing out stops it, and coming back starts it
// from 0; when it completes the player is ashore with the keys and the camera again.
TEST_F(PierTest, TheShipTakesTheSteeringAndDockingHandsItBack) {
  ads->SetMode(AdsMode::Watch);
  load(3, 0);
  popup().Watch();
  run(2);
  ASSERT_TRUE(pier->IsBoarded());
  const Vec3 ashore = player->object().position();
  const Vec3 docked = ship->object().position();

  hold(Key::W, 1.5f);  // out of the docking zone (it reaches 3 m beyond the ship's berth)
  const Vec3 out = ship->object().position();
  EXPECT_GT(out.z, docked.z + 5) << "the keys steer the ship";
  EXPECT_NEAR(out.y, docked.y, 1e-4) << "on the water";
  EXPECT_LT(glm::distance(player->object().position(), ashore), 0.01f) << "the player waits, hidden";
  EXPECT_GT(glm::dot(ship->Graphics->forward(), Vec3(0, 0, 1)), 0.99f) << "the hull turned into the way";
  run(0.5f);
  EXPECT_LT(glm::distance(ship->object().position(), out), 0.05f) << "no finger, no way: the ship stops";
  EXPECT_FALSE(pier->CountingDown());

  // back in: the countdown starts ...
  hold(Key::S, 1.0f);
  ASSERT_TRUE(pier->CountingDown());
  ASSERT_GT(ship->object().position().z, docked.z) << "just inside the zone's far edge";
  // ... and stops when the ship sails out again before it completes
  hold(Key::W, 0.6f);
  EXPECT_FALSE(pier->CountingDown());
  EXPECT_TRUE(pier->IsBoarded());
  // coming back starts it from 0: after 0.6 s in the zone it is not done
  hold(Key::S, 0.7f);
  ASSERT_TRUE(pier->CountingDown());
  EXPECT_LT(pier->CountDown(), 0.9f);
  EXPECT_TRUE(pier->IsBoarded());
  run(1.2f);
  EXPECT_FALSE(pier->IsBoarded()) << "a second at the berth and the player steps off";
  EXPECT_FALSE(player->IsBoarded);
  EXPECT_FALSE(ship->CanMove());
  EXPECT_EQ(followed(), &player->object());

  // ashore, the keys move the player again and the ship stays put
  const Vec3 berth = ship->object().position();
  hold(Key::A, 0.5f);
  EXPECT_LT(player->object().position().x, ashore.x - 0.5f);
  EXPECT_LT(glm::distance(ship->object().position(), berth), 1e-4f);

  LevelLoad::CallSave(true);
  EXPECT_EQ(Prefs::getInt(Pier::BoardCountKey, -1), 1);
}

// Below the pier's level the lock notice shows instead of the offer and hides a second after the
// player walks off; coming back within that second keeps it up.
TEST_F(PierTest, BelowItsLevelThePierShowsTheLockAndHidesItASecondAfterLeaving) {
  load(2, 50);
  AnimationPlayer* lock = pier->LockAnim.get();
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->IsActive()) << "level 2 of 3: the lock shows";
  EXPECT_FALSE(popup().IsActive()) << "and no offer, gems or not";

  hold(Key::A, 0.8f);  // off the pier (it is 3 m wide)
  EXPECT_TRUE(lock->IsActive()) << "it stays a moment";
  hold(Key::D, 0.7f);  // back on within the second
  run(1.5f);
  EXPECT_TRUE(lock->IsActive()) << "coming back cancelled the hiding";

  hold(Key::A, 0.8f);
  run(1.2f);
  EXPECT_FALSE(lock->IsActive()) << "a second after leaving it hides";
  EXPECT_FALSE(pier->IsBoarded());
}

// The ship hooks for the player: what it catches lands in the player's backpack (the ship keeps
// nothing), two fish at once; with the backpack full it hooks no more.
TEST_F(PierTest, TheShipsCatchGoesStraightIntoTheBackpack) {
  ads->SetMode(AdsMode::Watch);
  load(3, 0);
  popup().Watch();
  run(2);
  ASSERT_TRUE(pier->IsBoarded());
  player->SetPlayerCapcity(3);
  const Template* tpl = tw->world().assets().findTemplate("Fish_ClownFish");
  ASSERT_NE(tpl, nullptr);
  std::vector<Fish*> fish;
  for (int i = 0; i < 4; ++i) {
    auto* f = dynamic_cast<Fish*>(Item::Create(TemplateRef{tpl, tpl->name}, nullptr,
                                               ship->object().position() + Vec3(-1.5f + i, 0.3f, 1.5f)));
    ASSERT_NE(f, nullptr);
    fish.push_back(f);
  }
  run(0.1f);
  EXPECT_EQ(static_cast<int>(ship->HookedFishes.size()), Ship::HookedAtOnce) << "two at once";
  run(8);
  EXPECT_EQ(player->ItemCount(ItemType::ClownFish), 3) << "the catch is the player's, up to the capacity";
  EXPECT_EQ(ship->ItemCount(ItemType::ClownFish), 0) << "the ship keeps nothing";
  EXPECT_TRUE(ship->HookedFishes.empty()) << "a full backpack: no more hooking";
}

}  // namespace
}  // namespace tp::test
