/*
 * Enters the sea's component types into a registry, each under a string equal to its class name,
 * after running the registration of the economy, carrier and player types.
 */
#include "sea/sea_module.h"

#include "economy/economy_module.h"
#include "items/carrier_module.h"
#include "platform/scene/type_registry.h"
#include "player/player_controller.h"
#include "player/player_module.h"
#include "sea/path_follower.h"
#include "sea/path_line.h"
#include "sea/path_manager.h"
#include "sea/path_quad_curved.h"
#include "sea/pier.h"
#include "sea/ship.h"

namespace tp {

void registerSeaTypes(TypeRegistry& r) {
  registerEconomyTypes(r);
  registerCarrierTypes(r);
  registerPlayerTypes(r);
  registerPlayerControllerTypes(r);
  // one line per component type of the folder:
  r.add<Path_Line>("Path_Line");
  r.add<Path_QuadCurved>("Path_QuadCurved");
  r.add<PathManager>("PathManager");
  r.add<PathFollower>("PathFollower");
  // Ship derives from Carrier, whose folder has been registered above.
  r.add<Ship>("Ship");
  r.add<Pier>("Pier");
}

}  // namespace tp
