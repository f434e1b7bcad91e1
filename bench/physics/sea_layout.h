#pragma once
// The busy sea scene both physics step benchmarks build, one on the engine and one on Bullet
// directly: 1,000 still boxes of scenery over 200 x 200 m, 60 still box trigger zones (tanks, cash
// stacks, pay areas), 300 kinematic fish balls circling the zones (five a zone) and 6 ball trigger
// zones of walkers and workers sweeping a 60 m circle. Drawn once from a fixed seed.

#include <cmath>
#include <vector>

#include "platform/scene/math.h"
#include "platform/time/random.h"

namespace tp::bench {

struct SeaLayout {
  static constexpr float kStep = 0.02f;  ///< seconds per physics step
  static constexpr float kFishRadius = 0.3f, kCatchRadius = 2;
  static constexpr Vec3 kZoneSize{6, 3, 6};
  struct Rock {
    Vec3 position, size;
  };
  std::vector<Rock> rocks;
  std::vector<Vec3> zones;
  int fishCount = 300, catchCount = 6;

  SeaLayout() {
    Random::seed(7);
    for (int i = 0; i < 1000; ++i) {
      Rock r;
      r.position = {Random::range(-100.0f, 100.0f), Random::range(-2.0f, 0.0f),
                    Random::range(-100.0f, 100.0f)};
      r.size = {Random::range(0.5f, 4.0f), Random::range(0.5f, 3.0f), Random::range(0.5f, 4.0f)};
      rocks.push_back(r);
    }
    for (int i = 0; i < 60; ++i)
      zones.push_back({static_cast<float>(i % 10) * 20 - 90, 0, static_cast<float>(i / 10) * 30 - 75});
  }

  /// Where fish `i` is at time `t`: circling its zone.
  Vec3 fish(int i, float t) const {
    const Vec3 c = zones[static_cast<size_t>(i) % zones.size()];
    const float a = t * 0.8f + static_cast<float>(i);
    return c + Vec3(std::cos(a) * 3.5f, 0.5f, std::sin(a) * 3.5f);
  }
  /// Where catch zone `i` is at time `t`.
  Vec3 catchZone(int i, float t) const {
    const float a = t * 0.3f + static_cast<float>(i);
    return {std::cos(a) * 60, 0.5f, std::sin(a) * 60};
  }
};

}  // namespace tp::bench
