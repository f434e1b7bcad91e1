#pragma once
// CustomerStandPoint: the stand points around one aquarium, handed out in turn. Each kind says
// where the points are (a circle, an authored list); this base shuffles them once and then cycles
// through that order, so buyers at one tank spread over all its points before any repeats.
// It owns the queue of points; the aquarium (Host) reaches it through Aquarium::GetStandPoint.

#include <deque>
#include <vector>

#include "fish/stand_point.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Aquarium;

class CustomerStandPoint : public Component {
 public:
  Ref<Aquarium> Host;             ///< authored: the tank these points look at
  std::deque<StandPoint> Points;  ///< the shuffled points; the head is handed out next

  /// The next point (the head, put back at the tail). Fills the queue first if onStart has not
  /// run yet. With no points at all (bad layout) a point at this object, facing its forward.
  StandPoint GetPoint();

  void onStart() override;

  /// Registers the authored "Host" on a kind's schema.
  template <class T>
  static void describeBase(Schema<T>& s) {
    s.field("Host", static_cast<Ref<Aquarium> T::*>(&CustomerStandPoint::Host));
  }

 protected:
  /// The kind's points for `host`, in layout order (shuffled by the base).
  virtual std::vector<StandPoint> MakePoints(Aquarium* host) = 0;

 private:
  void fill();
  bool filled_ = false;
};

}  // namespace tp
