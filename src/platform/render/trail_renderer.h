#pragma once
// TrailRenderer: a fading ribbon behind a moving object (a thrown item, a boat's wake). It records
// its object's position after the frame's movement; each point lives `time` seconds.

#include <vector>

#include "platform/render/live_list.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class TrailRenderer : public Component, public LiveList<TrailRenderer> {
 public:
  static constexpr int kMaxPoints = 64;  ///< the oldest point is dropped beyond this

  bool emitting = true;            ///< false: no new points; the trail shrinks away
  float time = 0.5f;               ///< seconds a point lives
  float width = 0.2f;              ///< metres at the head; the tail narrows to nothing
  Color color{1, 1, 1, 0.8f};      ///< at the head; the tail fades to transparent
  float minVertexDistance = 0.1f;  ///< metres the object moves before a new point

  struct Point {
    Vec3 position{0};
    double born = 0;  ///< game time
  };
  static void describe(Schema<TrailRenderer>& s) {
    s.field("Emitting", &TrailRenderer::emitting)
        .field("Time", &TrailRenderer::time)
        .field("Width", &TrailRenderer::width)
        .field("Color", &TrailRenderer::color)
        .field("MinVertexDistance", &TrailRenderer::minVertexDistance);
    s.method("Clear", &TrailRenderer::clear);
  }

  /// Points from oldest to newest (a ring of kMaxPoints; `pointCount` are valid from `first`).
  const Point& point(int i) const { return points_[(first_ + i) % kMaxPoints]; }
  int pointCount() const { return count_; }
  void clear() { count_ = 0; }

  void onCreate() override { points_.resize(kMaxPoints); }
  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
  void lateTick() override;

 private:
  std::vector<Point> points_;
  int first_ = 0, count_ = 0;
};

}  // namespace tp
