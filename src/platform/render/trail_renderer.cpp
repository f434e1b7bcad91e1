/*
 * Keeps the trail's ring of points current each late tick: expired points leave at the tail, then
 * the object's position may join at the head.
 */
#include "platform/render/trail_renderer.h"

#include <glm/geometric.hpp>

#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace tp {

void TrailRenderer::lateTick() {
  const double now = Time::time;
  while (count_ > 0 && now - point(0).born > time) {  // age out from the tail
    first_ = (first_ + 1) % kMaxPoints;
    --count_;
  }
  if (!emitting) return;
  const Vec3 p = object().position();
  if (count_ > 0 && glm::distance(point(count_ - 1).position, p) < minVertexDistance) return;
  // A full ring gives up its oldest slot: first_ 5 and count_ 64 become 6 and 63, and the write
  // lands in slot 5.
  if (count_ == kMaxPoints) {
    first_ = (first_ + 1) % kMaxPoints;
    --count_;
  }
  points_[(first_ + count_) % kMaxPoints] = {p, now};
  ++count_;
}

}  // namespace tp
