#pragma once
// A headless world over tests/fixtures/anim with the animation module installed, and a probe
// component whose "value" clips animate and whose methods record the events that reach it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/anim_module.h"
#include "platform/anim/anim_properties.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/world.h"

namespace tp::test {

struct AnimProbe : Component {
  float value = -1;
  std::vector<std::string> calls;

  void Mark(std::string s) { calls.push_back(s); }
  void Hit(int n) { calls.push_back("hit " + std::to_string(n)); }
  void Ping() { calls.push_back("ping"); }
  void PlayRamp() {
    calls.push_back("chain");
    getComponent<ClipPlayer>()->play("Ramp");
  }
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  static void describe(Schema<AnimProbe>& s) {
    s.field("value", &AnimProbe::value);
    s.method("Mark", &AnimProbe::Mark);
    s.method("Hit", &AnimProbe::Hit);
    s.method("Ping", &AnimProbe::Ping);
    s.method("PlayRamp", &AnimProbe::PlayRamp);
  }
};

class AnimWorld : public ::testing::Test {
 protected:
  static void registerAll() {
    registerAnimTypes(TypeRegistry::global());
    TypeRegistry::global().add<AnimProbe>("AnimProbe");
    AnimProperties::bindFloat<AnimProbe>(
        "AnimProbe.value", [](AnimProbe& p, float v) { p.value = v; }, [](AnimProbe& p) { return p.value; });
  }
  AnimWorld() : w((registerAll(), WorldConfig{.assetsDir = TP_FIXTURES_DIR "/anim", .maxDelta = 2.0f})) {
    installAnim(w);
  }

  /// An object with a probe and a child "Body"; `T` added last.
  template <class T>
  T* make(const char* name = "Thing") {
    SceneObject* o = w.createObject(name);
    w.createObject("Body", o);
    probe = o->addComponent<AnimProbe>();
    return o->addComponent<T>();
  }

  World w;
  AnimProbe* probe = nullptr;
};

}  // namespace tp::test
