#include "fish/customer_stand_point.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "fish/aquarium.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"

namespace tp {

void CustomerStandPoint::onStart() {
  fill();
}

void CustomerStandPoint::fill() {
  if (filled_) return;
  filled_ = true;
  std::vector<StandPoint> list = MakePoints(Host.get());
  // A shuffle by drawing: each point is a uniformly random one of those left.
  while (!list.empty()) {
    const int i = Random::range(0, static_cast<int>(list.size()));
    Points.push_back(std::move(list[i]));
    list.erase(list.begin() + i);
  }
  if (Points.empty())
    spdlog::warn(
        "CustomerStandPoint on \"{}\": no stand points; customers will stand at the object itself "
        "(give it a StandCount or authored Points)",
        object().name());
}

StandPoint CustomerStandPoint::GetPoint() {
  fill();
  if (Points.empty()) return StandPoint(object().position(), object().forward(), Host.get());
  StandPoint p = Points.front();
  // the head goes to the back in place: popping and pushing would make the deque take a new block
  // each time the rotation crosses one (an allocation in a steady frame)
  std::rotate(Points.begin(), Points.begin() + 1, Points.end());
  return p;
}

}  // namespace tp
