#pragma once
// ServicesSystem: brings the publisher services into the frame loop, so everything they report
// reaches the game on the game thread. After the ticks of every frame it lets the remote
// configuration update (a local one becomes initialised, and fires its event, in the first frame
// after start-up) and lets the adverts deliver the outcome of the advert on screen.

#include "platform/scene/world_system.h"

namespace tp {

class ServicesSystem final : public WorldSystem {
 public:
  void afterTick(float dt) override;
  const char* statsName() const override { return "services"; }
};

}  // namespace tp
