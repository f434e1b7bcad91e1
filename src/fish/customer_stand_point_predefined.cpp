#include "fish/customer_stand_point_predefined.h"

#include "fish/aquarium.h"

namespace tp {

std::vector<StandPoint> CustomerStandPoint_Predefined::MakePoints(Aquarium* host) {
  std::vector<StandPoint> out = std::move(Authored);
  Authored.clear();
  // An authored point without a tank looks at this one.
  for (StandPoint& p : out)
    if (!p.ConnectedAquarium) p.ConnectedAquarium = host;
  return out;
}

}  // namespace tp
