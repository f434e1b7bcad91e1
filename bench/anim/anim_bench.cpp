// 300 animated objects, as a busy bay has them: 100 walking characters (Animator "Player" and a
// PoseRig over seven parts), 50 popups (Animator "Popup", clip states on scale) and 150 clip
// players looping transform clips. Budget: 0.3 ms per frame headless in a RelWithDebInfo build.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "platform/anim/anim_module.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/anim/pose_rig.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace {

using namespace tp;

void populate(World& w) {
  static const char* kParts[] = {"Head", "ArmL", "ArmR", "LegL", "LegR", "Bag"};
  for (int i = 0; i < 100; ++i) {
    SceneObject* o = w.createObject("Walker");
    SceneObject* body = w.createObject("Body", o);
    for (const char* p : kParts) w.createObject(p, body);
    auto* a = o->addComponent<Animator>();
    a->controller = "Player";
    a->setFloat("Speed", 0.5f + 0.01f * i);
    a->setBool("Carrying", i % 3 == 0);
    o->addComponent<PoseRig>();
  }
  for (int i = 0; i < 50; ++i) {
    SceneObject* o = w.createObject("Popup");
    auto* a = o->addComponent<Animator>();
    a->controller = "Popup";
    a->setTrigger("Show");
  }
  static const char* kClips[] = {"Pulse", "Spin", "Bob"};
  for (int i = 0; i < 150; ++i) {
    SceneObject* o = w.createObject("Prop");
    auto* p = o->addComponent<ClipPlayer>();
    p->clips = {"Pulse", "Spin", "Bob"};
    p->defaultClip = kClips[i % 3];
  }
}

void BM_Frame300Animated(benchmark::State& state) {
  spdlog::set_level(spdlog::level::off);  // the ui/render properties are not bound here
  registerAnimTypes(TypeRegistry::global());
  World w(WorldConfig{.assetsDir = TP_ASSETS_DIR});
  installAnim(w);
  populate(w);
  for (int i = 0; i < 120; ++i) w.frame(1.0f / 60);  // past the popups' pop-in, into steady state
  for (auto _ : state) w.frame(1.0f / 60);
  state.counters["animated"] = static_cast<double>(w.system<AnimSystem>()->animatedCount());
}
BENCHMARK(BM_Frame300Animated)->Unit(benchmark::kMicrosecond);

// The animation system's share alone.
void BM_AnimSystem300(benchmark::State& state) {
  spdlog::set_level(spdlog::level::off);
  registerAnimTypes(TypeRegistry::global());
  World w(WorldConfig{.assetsDir = TP_ASSETS_DIR});
  installAnim(w);
  populate(w);
  for (int i = 0; i < 120; ++i) w.frame(1.0f / 60);
  AnimSystem* sys = w.system<AnimSystem>();
  for (auto _ : state) sys->afterTick(1.0f / 60);
}
BENCHMARK(BM_AnimSystem300)->Unit(benchmark::kMicrosecond);

}  // namespace
