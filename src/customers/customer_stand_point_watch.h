#pragma once
// CustomerStandPoint_Watch: the scene's watch points (where watchers of the legendary tank stand).
// At onStart it hands its authored points to CustomerManager::SetWatchStand, which owns them from
// then on.

#include <vector>

#include "fish/stand_point.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CustomerStandPoint_Watch : public Component {
 public:
  std::vector<StandPoint> Points;  ///< authored watch points

  static void describe(Schema<CustomerStandPoint_Watch>& s) {
    s.field("Points", &CustomerStandPoint_Watch::Points);
  }
  void onStart() override;
};

}  // namespace tp
