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
  world.forEachComponent<Customer_Buyer>([&](Customer_Buyer& buyer) {
    Customer_Buyer* b = &buyer;
    using Phase = Customer_Buyer::Phase;
    const Phase phase = b->phase();
    if (phase == Phase::Pooled) return;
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
  });
  // A buyer back in its pool starts a fresh visit next time it is handed out. Its entry stays (a
  // pool hands the same few buyers out again and again: no allocation per visit); one whose object
  // is gone (a scene load) can be told by nothing but its address, which a new buyer may reuse and
  // then starts fresh from, as it should.
  for (auto& [key, track] : tracks_)
    if (!track.active) track = Track{};
  mostStuck_ = std::max(mostStuck_, stuckNow_);
}

}  // namespace tp
