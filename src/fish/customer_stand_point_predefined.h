#pragma once
// CustomerStandPoint_Predefined: stand points laid out by hand in the scene. The authored list is
// handed to the base, which shuffles it into its queue (the list is empty afterwards).

#include <vector>

#include "fish/aquarium.h"
#include "fish/customer_stand_point.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CustomerStandPoint_Predefined : public CustomerStandPoint {
 public:
  /// Authored as "Points": the layout; emptied into the queue at onStart.
  std::vector<StandPoint> Authored;

  static void describe(Schema<CustomerStandPoint_Predefined>& s) {
    describeBase(s);
    s.field("Points", &CustomerStandPoint_Predefined::Authored);
  }

 protected:
  std::vector<StandPoint> MakePoints(Aquarium* host) override;
};

}  // namespace tp
