/*
 * Draws every number from one shared 64-bit state, which next32 advances by one step per call. The
 * ranges scale that output, and the shape functions draw floats until a point fits, so they use a
 * varying number of steps.
 */
#include "platform/time/random.h"

#include <cmath>

namespace tp {

// PCG32: small, fast and the same on every platform, unlike the standard distributions.
static constexpr uint64_t kMul = 6364136223846793005ULL;
static constexpr uint64_t kInc = 1442695040888963407ULL;

void Random::seed(uint64_t s) {
  seed_ = s;
  state_ = 0;
  next32();
  state_ += s;
  next32();
}

uint32_t Random::next32() {
  const uint64_t old = state_;
  state_ = old * kMul + kInc;
  const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // Masking keeps the left shift at 0 when rot is 0; shifting by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Scales by multiply and shift: for range(0, 10), a draw of 2^31 gives 5. The 64-bit span holds
  // even the full int range.
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(next32()) * span) >> 32));
}

float Random::range(float min, float max) {
  const double u = static_cast<double>(next32()) / 4294967295.0;  // both ends reachable
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    const Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    const Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    const Vec3 p = insideUnitSphere();
    const float len = glm::length(p);
    // Very short vectors are redrawn, since dividing by a length near zero is unreliable.
    if (len > 1e-3f) return p / len;
  }
}

}  // namespace tp
