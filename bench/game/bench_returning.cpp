// The returning player's costs. The idle reward for a thirty-day absence is arithmetic over the
// reward steps, never a replay of the time away: measured on the shipped step table and on one of
// a thousand steps. The camera rig and the HUD together: a world with the engine's UI and clips,
// a 200-widget HUD with the idle reward, rate-us and showcase panels of Sunny Bay on it, and the
// rig following a player that walks in a circle, with a focus move lent and returned every few
// seconds; each iteration is one headless frame of all of it.
#include <benchmark/benchmark.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "app/app_session.h"
#include "core/player_link.h"
#include "economy/idle_reward_screen.h"
#include "platform/anim/anim_module.h"
#include "platform/input/input.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/world.h"
#include "platform/time/wall_clock.h"
#include "platform/ui/ui_module.h"
#include "support/alloc_counter.h"
#include "ui/bench_hud.h"
#include "ui/camera_controller.h"
#include "ui/camera_focus_manager.h"

namespace tp {
namespace {

// The steps of Sunny Bay's idle reward panel (assets/templates/IdleRewardPanel.json).
const std::vector<RewardStep> kShipped = {{10, 50},   {30, 100},  {60, 150},
                                          {180, 300}, {480, 500}, {1440, 900}};

void BM_IdleReward30Days(benchmark::State& state) {
  std::vector<RewardStep> steps = kShipped;
  if (state.range(0) > 0) {
    steps.clear();
    for (int i = 0; i < state.range(0); ++i) steps.push_back({i * 43, 7});
  }
  const LocalDateTime exit = *LocalDateTime::parse("2026-11-26 09:00:00");
  const LocalDateTime now = *LocalDateTime::parse("2026-12-26 09:00:00");
  int64_t total = 0;
  for (auto _ : state) {
    const int64_t minutes = WholeMinutesBetween(exit, now);
    total += IdleRewardSum(steps, minutes);
    benchmark::DoNotOptimize(total);
  }
  state.counters["steps"] = static_cast<double>(steps.size());
}
BENCHMARK(BM_IdleReward30Days)->Arg(0)->Arg(1000)->Unit(benchmark::kNanosecond);

class Walker : public Component {};

struct RigWorld {
  RigWorld() {
    registerAllTypes();
    Input::reset();
    Input::setScreenSize({540, 960});
    Prefs::use(&prefs);
    world = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
    installUi(*world);
    installAnim(*world);
    player = world->createObject("Player");
    PlayerLink::Attach({.Owner = player->addComponent<Walker>(), .Plug = [](bool, bool) {}});
    SceneObject* hud = bench::HudBuilder(*world, 200).build();
    for (const char* panel : {"IdleRewardPanel", "RateUsPanel", "ShowCasePanel", "ShowCaseModels"})
      world->instantiate(panel, hud);
    rig = world->createObject("CameraRig");
    rig->setPosition({0, 17, -17});
    rig->addComponent<CameraController>()->FollowSpeed = 0.2f;
    focus = rig->addComponent<CameraFocusManager>();
    area = world->createObject("Area");
    area->setPosition({15, 0, 5});
    for (int i = 0; i < 120; ++i) frame();  // warm: every list has grown to its size
  }
  ~RigWorld() {
    PlayerLink::Attach({});
    world.reset();
    Prefs::use(nullptr);
    Input::reset();
  }
  void frame() {
    const float t = static_cast<float>(n++) / 60;
    player->setPosition({8 * std::cos(t * 0.5f), 0, 8 * std::sin(t * 0.5f)});
    if (n % 300 == 0) focus->SetTemporaryFocus(area, {}, 2, 0.2f);
    world->frame(1.0f / 60);
  }

  MemoryPrefStore prefs;
  std::unique_ptr<World> world;
  SceneObject* player = nullptr;
  SceneObject* rig = nullptr;
  SceneObject* area = nullptr;
  CameraFocusManager* focus = nullptr;
  long n = 0;
};

void BM_CameraAndUiFrame(benchmark::State& state) {
  RigWorld r;
  const uint64_t before = bench::allocationCount();
  double travelled = 0;
  for (auto _ : state) {
    const Vec3 was = r.rig->position();
    r.frame();
    travelled += static_cast<double>(glm::length(r.rig->position() - was));
  }
  // The rig really follows (and is lent): metres it moved per simulated second.
  state.counters["rig_m/s"] = travelled / (static_cast<double>(state.iterations()) / 60);
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(r.world->objects().size());
}
BENCHMARK(BM_CameraAndUiFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
}  // namespace tp
