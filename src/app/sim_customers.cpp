#include "app/sim_customers.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

#include "customers/customer_buyer.h"

namespace tp {

void CustomerWatch::look(World& world, double t) {
  for (auto& [key, track] : tracks_) track.active = false;
  stuckNow_ = 0;
  for (Customer_Buyer* b : world.findComponents<Customer_Buyer>()) {
    using Phase = Customer_Buyer::Phase;
    const Phase phase = b->phase();
    if (phase == Phase::Pooled) continue;
    Track& track = tracks_[b];
    const Vec3 at = b->object().position();
    const bool moved = glm::length(at - track.position) > 0.05f;
    if (track.phase != static_cast<int>(phase) || moved) {
      track.phase = static_cast<int>(phase);
      track.position = at;
      track.since = t;
    }
    track.active = true;
    const bool onItsWay = phase == Phase::Looking || phase == Phase::Queueing || phase == Phase::Leaving;
    if (onItsWay && t - track.since >= StuckAfter) {
      ++stuckNow_;
      if (firstStuck_.empty())
        firstStuck_ = fmt::format("buyer \"{}\" at ({:.1f}, {:.1f}, {:.1f}) in phase {} since {:.0f} s",
                                  b->object().name(), at.x, at.y, at.z, static_cast<int>(phase), track.since);
    }
  }
  // a buyer back in its pool starts a fresh visit next time it is handed out
  for (auto it = tracks_.begin(); it != tracks_.end();)
    it = it->second.active ? std::next(it) : tracks_.erase(it);
  mostStuck_ = std::max(mostStuck_, stuckNow_);
}

}  // namespace tp
