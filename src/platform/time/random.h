#pragma once
// The game's one seeded random stream. Same seed, same game: nothing else may draw random numbers.
// Integers come from [min, max), floats from [min, max] with both ends included.

#include <cstdint>

#include "platform/scene/math.h"

namespace tp {

class Random {
 public:
  static void seed(uint64_t s);
  static uint64_t currentSeed() { return seed_; }

  static int range(int min, int max);        ///< [min, max); returns min when max <= min
  static float range(float min, float max);  ///< [min, max], both ends included
  static float value() { return range(0.0f, 1.0f); }
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();
  static Vec3 onUnitSphere();
  static uint32_t next32();

 private:
  static inline uint64_t state_ = 0x853c49e6748fea9bULL;
  static inline uint64_t seed_ = 0;
};

}  // namespace tp
