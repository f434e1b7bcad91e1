#pragma once
// Small worlds for the gate, overworld and tutorial tests: the customers' test world (the game's
// assets, physics, UI, animation, analytics in memory) with the worlds' types, and a stand-in
// player — a kinematic body tagged "Carrier" that hands its fishing level to PlayerLink, as the
// player controller does.

#include <string>

#include "../customers/spawner_scene.h"
#include "core/player_link.h"
#include "platform/physics/collider.h"
#include "worlds/worlds_module.h"

namespace tp::test {

inline constexpr const char* kWorldsFixtures = TP_FIXTURES_DIR "/worlds";

/// What the gates and the sequencer read of the player.
class FakePlayer : public Component {
 public:
  int Level = 0;
  int Items = 0;
  static void describe(Schema<FakePlayer>&) {}
  void attach() { PlayerLink::Attach({.Owner = this, .FishingLevel = &Level, .InventoryItems = &Items}); }
  void onDestroy() override { PlayerLink::Detach(this); }
};

class WorldsScene : public CustomersScene {
 protected:
  WorldsScene() {
    registerWorldsTypes(TypeRegistry::global());
    TypeRegistry::global().add<FakePlayer>("FakePlayer");
  }
  ~WorldsScene() override { PlayerLink::Attach({}); }

  void loadWorld(const char* file, int world = 1) {
    LevelLoad::CurrentLevel = world;
    LevelLoad::WorldKey = "World_" + std::to_string(world);
    std::string error;
    ASSERT_TRUE(tw->loadSceneFile(std::string(kWorldsFixtures) + "/" + file, &error)) << error;
  }

  /// The stand-in player at `at` with fishing level `level`.
  FakePlayer* makePlayer(const Vec3& at, int level) {
    SceneObject* o = makeCarrier(at);
    o->setName("Player");
    auto* p = o->addComponent<FakePlayer>();
    p->Level = level;
    p->attach();
    return p;
  }
  Collider& colliderOf(Component* c) { return *c->object().getComponent<Collider>(); }

  template <class T>
  T* named(const char* name) {
    for (T* c : tw->findComponents<T>(true))
      if (c->object().name() == name) return c;
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }
};

}  // namespace tp::test
