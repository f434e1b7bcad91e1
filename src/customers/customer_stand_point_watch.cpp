/*
 * Passes the authored points to the scene's CustomerManager once at start; without a manager it
 * only logs a warning, and no watch stands are set from here.
 */
#include "customers/customer_stand_point_watch.h"

#include <spdlog/spdlog.h>

#include "customers/customer_manager.h"
#include "fish/aquarium.h"
#include "platform/scene/scene_object.h"

namespace tp {

void CustomerStandPoint_Watch::onStart() {
  if (CustomerManager* m = CustomerManager::Instance())
    m->SetWatchStand(Points);
  else
    spdlog::warn(
        "CustomerStandPoint_Watch on \"{}\": the scene has no CustomerManager; its watch points go unused "
        "(add a CustomerManager to the scene)",
        object().name());
}

}  // namespace tp
