#pragma once
// TestWorld: a headless engine for tests: a fresh World with a fixed frame time, a manual clock,
// a seeded random stream and an in-memory preference store.

#include <memory>
#include <string>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/wall_clock.h"

namespace tp::test {

class TestWorld {
 public:
  explicit TestWorld(std::filesystem::path assets = TP_FIXTURES_DIR, uint64_t seed = 1)
      : prefs_(std::make_unique<MemoryPrefStore>()) {
    Random::seed(seed);
    Prefs::use(prefs_.get());
    world_ = std::make_unique<World>(WorldConfig{.assetsDir = std::move(assets)});
    WallClock::use(std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-01-01 10:00:00")));
  }
  ~TestWorld() {
    world_.reset();
    Prefs::use(nullptr);
    WallClock::use(nullptr);
  }

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }
  MemoryPrefStore& prefs() { return *prefs_; }
  /// Runs n frames of dt seconds.
  void step(int n = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) world_->frame(dt);
  }

 private:
  std::unique_ptr<MemoryPrefStore> prefs_;
  std::unique_ptr<World> world_;
};

}  // namespace tp::test
