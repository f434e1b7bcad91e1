#pragma once
// AudioSystem: starts the Audio facade for its world and moves the null device on once a frame.
// Music and effects run across scene loads; the system only ends them when the world goes.

#include "platform/scene/world_system.h"

namespace tp {

class World;

class AudioSystem : public WorldSystem {
 public:
  AudioSystem(World& world, bool withDevice);
  ~AudioSystem() override;
  const char* statsName() const override { return "audio"; }
  void afterLateTick(float dt) override;
};

}  // namespace tp
