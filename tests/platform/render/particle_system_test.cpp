/*
 * Steps particle systems through a test world in fixed frames of 1/60 s and checks their particle
 * counts, play state, colours and velocities. makeSystem supplies a system that emits nothing by
 * itself; a test then sets its fields, calls play() and advances the world with run() or single
 * frames. Emission, ageing and movement are observed after those frames, while stop() and clear()
 * are checked straight after the call. Long lifetimes keep deaths out of the tests that count
 * emitted particles, so the expected numbers follow from burst, rate and time.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "render_test_support.h"

namespace tp {
namespace {

constexpr float kDt = 1.0f / 60;

ParticleSystem* makeSystem(World& w, SceneObject* parent = nullptr) {
  auto* o = w.createObject("Puff", parent);
  auto* ps = o->addComponent<ParticleSystem>();
  // Self-starting and the steady rate are switched off, so that what appears comes only from the
  // settings and the play() call of the test.
  ps->playOnAwake = false;
  ps->rateOverTime = 0;
  ps->startLifetime = 0.5f;
  return ps;
}

void run(World& w, float seconds) {
  // Adding 0.5 rounds to the nearest frame: 0.5 s is 30 frames, even if the division gives 29.999.
  for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) w.frame(kDt);
}

// `expected` is burst + rate * seconds, capped at maxParticles. That holds only while `seconds`
// stays below the test's duration of 5, since a looping system bursts again in its next cycle.
struct BurstCase {
  const char* name;
  int burst, maxParticles;
  float rate, seconds;
  int expected;
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const BurstCase& c, std::ostream* os) {
  *os << c.name;
}
class ParticleBursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(ParticleBursts, EmitTheBurstAndTheRateWithinThePool) {
  const BurstCase& c = GetParam();
  auto w = test::renderWorld();
  auto* ps = makeSystem(*w);
  ps->maxParticles = c.maxParticles;
  ps->burstCount = c.burst;
  ps->rateOverTime = c.rate;
  ps->startLifetime = 10;  // nothing dies during the test
  ps->duration = 5;
  ps->play();
  EXPECT_TRUE(ps->isPlaying());
  run(*w, c.seconds);
  EXPECT_EQ(ps->particleCount(), c.expected);
}

// BurstAndRate gives 12 + 15 * 2 = 42; PoolCapsTheBurst asks for 500 and stops at the pool's 64.
INSTANTIATE_TEST_SUITE_P(Render, ParticleBursts,
                         ::testing::Values(BurstCase{"BurstOnly", 30, 200, 0, 0.5f, 30},
                                           BurstCase{"RateOnly", 0, 200, 30, 1.0f, 30},
                                           BurstCase{"BurstAndRate", 12, 200, 15, 2.0f, 42},
                                           BurstCase{"PoolCapsTheBurst", 500, 64, 0, 0.1f, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystem, LoopingRepeatsTheBurstEachCycle) {
  auto w = test::renderWorld();
  auto* ps = makeSystem(*w);
  ps->burstCount = 5;
  ps->duration = 0.5f;
  ps->startLifetime = 10;
  ps->play();
  // Stopping at 1.6 s keeps clear of the cycle boundaries at 1.5 and 2.0, so rounding cannot add
  // or lose a burst: 4 * 5 = 20.
  run(*w, 1.6f);  // cycles start at 0, 0.5, 1.0, 1.5
  EXPECT_EQ(ps->particleCount(), 20);
  ps->looping = false;
  // Runs on to 2.6 s, past 2.0 and 2.5, where two more bursts would have made 30.
  run(*w, 1.0f);
  EXPECT_EQ(ps->particleCount(), 20);  // the cycle under way ends; no burst starts another
  EXPECT_TRUE(ps->isPlaying());        // until its particles are gone
}

TEST(ParticleSystem, StopLetsLiveParticlesFadeOutWithoutNewOnes) {
  auto w = test::renderWorld();
  auto* ps = makeSystem(*w);
  ps->rateOverTime = 60;
  ps->startLifetime = 0.5f;
  ps->startColor = {1, 0.8f, 0.2f, 1};
  // Only alpha differs from the start colour, so alpha alone tells a particle's age.
  ps->endColor = {1, 0.8f, 0.2f, 0};
  ps->play();
  run(*w, 1.0f);
  const int before = ps->particleCount();
  // At 60 a second and 0.5 s of life about 30 are alive at once, which leaves room above 20.
  ASSERT_GT(before, 20);
  ps->stop();
  // stop() ends the playing state at once although particles remain, unlike a cycle that runs out
  // by itself.
  EXPECT_FALSE(ps->isPlaying());
  int last = before;
  // Above the highest alpha of 1, so the first comparison passes.
  float lastAlpha = 2;
  for (int i = 0; i < 40; ++i) {  // 0.66 s: longer than a particle's life
    w->frame(kDt);
    EXPECT_LE(ps->particleCount(), last) << "no new particles after stop";
    last = ps->particleCount();
    if (last > 0) {
      float maxAlpha = 0;
      // The highest alpha belongs to the youngest particle; a newly emitted one would push it back
      // up.
      for (int k = 0; k < last; ++k) maxAlpha = std::max(maxAlpha, ps->colorOf(ps->particle(k)).a);
      EXPECT_LT(maxAlpha, lastAlpha);  // the youngest survivor keeps fading
      lastAlpha = maxAlpha;
    }
  }
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, ClearAndStopReachChildSystemsUnlessAskedNotTo) {
  auto w = test::renderWorld();
  auto* parent = makeSystem(*w);
  auto* child = makeSystem(*w, &parent->object());
  for (auto* p : {parent, child}) {
    p->burstCount = 10;
    p->startLifetime = 10;
  }
  // Only the parent is started; the child's burst shows that play() reaches it too.
  parent->play();
  w->frame(kDt);
  EXPECT_EQ(child->particleCount(), 10);
  EXPECT_TRUE(child->isPlaying());
  parent->clear(false);
  EXPECT_EQ(parent->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 10);
  parent->stop();
  EXPECT_FALSE(child->isPlaying());
  parent->clear();
  EXPECT_EQ(child->particleCount(), 0);
}

TEST(ParticleSystem, PlayOnAwakeStartsWhenTheObjectComesBack) {
  auto w = test::renderWorld();
  auto* o = w->createObject("Splash");
  // Inactive before the component is added, so playOnAwake has no chance to start it early.
  o->setActive(false);
  auto* ps = o->addComponent<ParticleSystem>();
  ps->burstCount = 8;
  ps->rateOverTime = 0;
  ps->looping = false;
  ps->startLifetime = 0.2f;
  w->frame(kDt);
  EXPECT_FALSE(ps->isPlaying());
  o->setActive(true);  // a pooled effect taken out again
  w->frame(kDt);
  EXPECT_EQ(ps->particleCount(), 8);
  run(*w, 1.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());  // a one-shot is over once its last particle is gone
}

TEST(ParticleSystem, GravityPullsAndConeAimsAlongTheObjectsUp) {
  auto w = test::renderWorld();
  auto* ps = makeSystem(*w);
  // Half a turn about x maps the object's up (0, 1, 0) to (0, -1, 0).
  ps->object().setEulerAngles({180, 0, 0});  // upside down: the cone points at the ground
  ps->burstCount = 50;
  ps->coneAngle = 10;
  ps->startSpeed = 3;
  ps->startLifetime = 5;
  ps->play();
  w->frame(kDt);
  w->frame(kDt);
  // At speed 3 and 10 degrees off the axis, the downward part is still 3 * cos(10°) = 2.95, well
  // past 2.5.
  for (int i = 0; i < ps->particleCount(); ++i) EXPECT_LT(ps->particle(i).velocity.y, -2.5f);
  // Removes the downward particles, so the second check sees only those sent up.
  ps->clear();
  ps->object().setEulerAngles({0, 0, 0});
  ps->gravity = 1;
  ps->play();
  run(*w, 1.0f);
  // No particle starts upward faster than 3, and a second of gravity takes off about 9.81; the
  // factor 0.9 leaves slack for frame steps, giving a limit near -5.83.
  for (int i = 0; i < ps->particleCount(); ++i) EXPECT_LT(ps->particle(i).velocity.y, 3 - 9.81f * 0.9f);
}

}  // namespace
}  // namespace tp
