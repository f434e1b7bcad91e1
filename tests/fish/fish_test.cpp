// Fish: fear of one or two carriers and the lock sign, turning back at walls, hooking and health
// draining, the catch splash, and jumps.
#include "fish_scene.h"

#include "core/particle_pool.h"
#include "core/pool_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_bar.h"
#include "platform/render/world_label.h"
#include "platform/time/time.h"

namespace tp::test {
namespace {

class FishBehaviour : public FishScene {
 protected:
  FishBehaviour() { tank = cube(Vec3(0), Vec3(40, 2, 40)); }
  // What the player sees: the lock's sprites and its level label.
  static bool lockShown(Fish* f) {
    bool any = false, all = true;
    for (auto* r : f->Lock->getComponentsInChildren<SpriteRenderer>(true))
      any |= r->visible, all &= r->visible;
    for (auto* t : f->Lock->getComponentsInChildren<WorldLabel>(true)) any |= t->visible, all &= t->visible;
    EXPECT_EQ(any, all);
    EXPECT_EQ(any, f->LockShown());
    return any;
  }
  TankCalculator_Cube* tank;
};

// FlowerHorn is a level-6 kind.
TEST_F(FishBehaviour, TwoCarriersFrightenUntilBothLeaveAndOnlyTheFirstDecidesTheLock) {
  struct Case {
    const char* what;
    int firstLevel, secondLevel;
    bool lock;
  } cases[] = {{"first too low", 5, 9, true},
               {"first high enough, second too low", 6, 1, false},
               {"both high enough", 7, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fish* fish = fishOf(ItemType::FlowerHorn, tank, Vec3(0, -1, 0));
    ASSERT_EQ(fish->FishLevel, 6);
    TestCarrier* first = carrier(c.firstLevel, 1, Vec3(-3, 0, 0));
    TestCarrier* second = carrier(c.secondLevel, 1, Vec3(3, 0, 0));

    fish->GotInRadious(first);
    fish->GotInRadious(second);
    EXPECT_TRUE(fish->IsInFear());
    EXPECT_EQ(fish->FearShip.get(), first);
    EXPECT_EQ(lockShown(fish), c.lock);
    EXPECT_FLOAT_EQ(fish->SpeedMultiplier, fish->FleeSpeedMultiplier);
    // Fleeing: within 40 degrees of straight away from the first carrier (the fish is to its +x).
    EXPECT_LE(degreesBetween(fish->TargetMoveDirection, Vec3(1, 0, 0)), 40.01f);

    fish->OutofRadious(first);
    tw.step(60);  // a second later: the other zone still holds it
    EXPECT_TRUE(fish->IsInFear());
    EXPECT_EQ(lockShown(fish), c.lock);
    EXPECT_FLOAT_EQ(fish->SpeedMultiplier, fish->FleeSpeedMultiplier);

    fish->OutofRadious(second);
    EXPECT_FALSE(fish->IsInFear());
    EXPECT_EQ(fish->FearShip.get(), nullptr);
    tw.step(20);  // calming down takes half a second
    EXPECT_FLOAT_EQ(fish->SpeedMultiplier, fish->FleeSpeedMultiplier);
    tw.step(12);
    EXPECT_FLOAT_EQ(fish->SpeedMultiplier, 1);
    EXPECT_FALSE(lockShown(fish));
    fish->Deactive();
  }
}

TEST_F(FishBehaviour, ACalmFishAtAWallOrCornerHeadsBackInWithinItsSpread) {
  struct Case {
    const char* what;
    Vec3 start, heading, inward;
    float spread;
  } cases[] = {{"+x wall", {18, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 60},
               {"-z wall", {0, 0, -18}, {0, 0, -1}, {0, 0, 1}, 60},
               {"+x+z corner", {18, 0, 18}, {0.70710678f, 0, 0.70710678f}, {-1, 0, -1}, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fish* fish = fishOf(ItemType::ClownFish, tank, c.start);
    fish->MoveDirection = fish->TargetMoveDirection = c.heading;
    fish->RotateSpeed = 0;  // swims straight into the wall
    fish->RandomiseDelayRange = Vec2(100, 100);
    fish->ForceRandomise();
    fish->TargetMoveDirection = c.heading;
    fish->RotateSpeed = 0;
    int steps = 0;
    while (fish->IsInTank && steps++ < 400) tw.step();
    ASSERT_FALSE(fish->IsInTank);
    EXPECT_FLOAT_EQ(fish->RotateSpeed, tank->EdgeToughness);  // the fast turn back
    EXPECT_LE(degreesBetween(fish->TargetMoveDirection, c.inward), c.spread + 0.01f);
    // Every heading drawn at that point stays in the spread, and the spread is really used.
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
      fish->ForceRandomise();
      const float a = degreesBetween(fish->TargetMoveDirection, c.inward);
      ASSERT_LE(a, c.spread + 0.01f);
      widest = std::max(widest, a);
    }
    EXPECT_GT(widest, c.spread * 0.8f);
    tw.step(200);  // and it swims back in
    EXPECT_TRUE(fish->IsInTank);
    fish->Deactive();
  }
}

TEST_F(FishBehaviour, AHookedFishDrainsAtTheCarriersPowerAndIsCaughtAtZero) {
  Fish* fish = fishOf(ItemType::Lobster, tank, Vec3(0, -1, 0));
  fish->MaxHealth = 3;
  TestCarrier* ship = carrier(5, 1.5f, Vec3(-2, 0, 0));

  EXPECT_FALSE(fish->Hook(ship));  // in no catch zone yet
  fish->GotInRadious(ship);
  ASSERT_TRUE(fish->Hook(ship));
  EXPECT_FALSE(fish->Hook(ship));  // one carrier at a time
  WorldBar* bar = fish->bar.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->visible);

  // The carrier's damage every frame, as its tick deals it.
  auto drain = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      tw.step();
      if (fish->IsHooked) fish->TakeDamage(ship, ship->FishingPower);
    }
  };
  drain(1.0f);
  EXPECT_NEAR(fish->CurrentHealth, 1.5f, 1e-3f);
  EXPECT_NEAR(bar->fill, 0.5f, 1e-3f);
  drain(0.95f);
  EXPECT_TRUE(fish->IsHooked);
  EXPECT_TRUE(fish->CanMove);
  drain(0.1f);
  EXPECT_FALSE(fish->IsHooked);
  EXPECT_FALSE(fish->CanMove);
  EXPECT_FALSE(bar->visible);
  EXPECT_EQ(ship->ItemCount(ItemType::Lobster), 1);  // picked: the count rises as it flies
  EXPECT_FALSE(fish->Col->enabled());

  // Unhooking hides the bar; hooking again refills the health.
  Fish* other = fishOf(ItemType::Lobster, tank, Vec3(5, -1, 0));
  other->GotInRadious(ship);
  ASSERT_TRUE(other->Hook(ship));
  drain(0.5f);
  other->UnHook();
  EXPECT_FALSE(other->bar->visible);
  ASSERT_TRUE(other->Hook(ship));
  EXPECT_FLOAT_EQ(other->CurrentHealth, other->MaxHealth);
}

TEST_F(FishBehaviour, EveryCatchPlaysASplashThatGoesBackToItsPool) {
  TestCarrier* ship = carrier(5, 100, Vec3(-2, 0, 0));
  ship->InventoryCapacity = 100;
  for (int i = 0; i < 6; ++i) {
    Fish* fish = fishOf(ItemType::Lobster, tank, Vec3(0, -1, 0));
    ASSERT_TRUE(fish->CatchPs) << "the game's fish splash when caught";
    fish->GotInRadious(ship);
    ASSERT_TRUE(fish->Hook(ship));
    while (fish->IsHooked) {
      fish->TakeDamage(ship, ship->FishingPower);
      tw.step();
    }
    ParticleSystem* playing = nullptr;
    for (ParticlePool* p : world().findComponents<ParticlePool>())
      if (p->object().activeInHierarchy() && p->Particle && p->Particle->isPlaying())
        playing = p->Particle.get();
    EXPECT_NE(playing, nullptr) << "catch " << i << " shows its splash";
    tw.step(3 * 60);  // longer than a splash lasts
  }
  EXPECT_LE(PoolManager::Size(fishOf(ItemType::Lobster, tank, Vec3(0))->CatchPs.name), 2)
      << "one splash at a time, handed out again and again";
}

TEST_F(FishBehaviour, JumpsWaitForCalmAndEndAfterTheirDuration) {
  tank->IsJumpAllowed = true;
  Fish* fish = fishOf(ItemType::FlyingFish, tank, Vec3(0, -1, 0));
  ASSERT_TRUE(fish->CanJump);
  const float speed = fish->MoveSpeed;
  TestCarrier* ship = carrier(1, 1, Vec3(-30, 0, 0));

  fish->GotInRadious(ship);
  fish->JumpTime = 0;
  tw.step(300);
  EXPECT_FALSE(fish->IsJumping());  // never while frightened

  fish->OutofRadious(ship);
  fish->JumpTime = 0;
  int steps = 0;
  while (!fish->IsJumping() && steps++ < 120) tw.step();
  ASSERT_TRUE(fish->IsJumping());
  EXPECT_FLOAT_EQ(fish->MoveSpeed, speed * fish->JumpSpeedMultiplier);
  EXPECT_FLOAT_EQ(fish->RotateSpeedMultiplier, 0);
  fish->GotInRadious(ship);  // a fright does not cut a running jump short ...
  tw.step(static_cast<int>(fish->Duration * 60) + 2);
  EXPECT_FALSE(fish->IsJumping());  // ... and it still ends after Duration
  EXPECT_FLOAT_EQ(fish->MoveSpeed, speed);
  EXPECT_FLOAT_EQ(fish->RotateSpeedMultiplier, 1);

  // A fish switched off mid-jump goes back to its pool with its own speed.
  fish->OutofRadious(ship);
  tw.step(40);
  fish->JumpTime = 0;
  steps = 0;
  while (!fish->IsJumping() && steps++ < 120) tw.step();
  ASSERT_TRUE(fish->IsJumping());
  fish->Deactive();
  EXPECT_FLOAT_EQ(fish->MoveSpeed, speed);
}

TEST_F(FishBehaviour, AFishWithoutATankOrWithoutCanMoveStaysStill) {
  Fish* fish = fishOf(ItemType::ClownFish, nullptr, Vec3(1, -1, 1));
  tw.step(30);
  EXPECT_EQ(fish->object().position(), Vec3(1, -1, 1));
  fish->SetTank(tank);
  fish->SetCanMove(false);
  fish->CanJump = true;
  tw.step(30);
  EXPECT_EQ(fish->object().position(), Vec3(1, -1, 1));
  EXPECT_FALSE(fish->IsJumping());
}

// A fish dropped into the water (or caught) splashes: the splash is placed where it hit and goes
// back to its pool after its duration, so splash after splash reuses the same few instances.
TEST_F(FishBehaviour, SplashesGoBackToTheirPool) {
  Fish* fish = fishOf(ItemType::ClownFish, tank, Vec3(0, -1, 0));
  ASSERT_TRUE(fish->CatchPs);
  fish->HitWaterSurface(-0.5f);
  const int size = PoolManager::Size(fish->CatchPs.name);
  ASSERT_GE(size, 1) << "the splash comes from its pool";
  EXPECT_EQ(PoolManager::Available(fish->CatchPs.name), size - 1);
  int out = 0;
  for (ParticlePool* fx : world().findComponents<ParticlePool>())
    if (fx->object().name().starts_with(fish->CatchPs.name)) {
      ++out;
      EXPECT_NEAR(fx->object().position().y, -0.5f, 1e-4f) << "at the water's surface";
      EXPECT_NEAR(fx->object().lossyScale().x, fish->WaterSplashSize, 1e-4f);
    }
  EXPECT_EQ(out, 1);
  for (int i = 0; i < 30; ++i) {
    tw.step(120);  // two seconds: longer than a splash lasts
    EXPECT_EQ(PoolManager::Available(fish->CatchPs.name), size) << "every splash is back, after " << i;
    fish->HitWaterSurface(-0.5f);
  }
  EXPECT_EQ(PoolManager::Size(fish->CatchPs.name), size) << "the pool never grew";
}

}  // namespace
}  // namespace tp::test
