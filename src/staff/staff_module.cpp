/*
 * Fills the type registry with what a scene with workers needs: first the types of the fish,
 * economy, carrier, player and nav folders, then the worker, its data, its station and its tasks.
 * A new task or component of this folder needs its own line here, under the name it is to be
 * registered by.
 */
#include "staff/staff_module.h"

#include "economy/economy_module.h"
#include "fish/fish_module.h"
#include "items/carrier_module.h"
#include "platform/nav/nav_module.h"
#include "platform/scene/type_registry.h"
#include "player/player_module.h"
#include "staff/ai_task_follow_fish.h"
#include "staff/ai_task_go_to_storage.h"
#include "staff/ai_task_go_to_tank.h"
#include "staff/ai_task_nap.h"
#include "staff/ai_task_wander.h"
#include "staff/worker.h"
#include "staff/worker_activator.h"
#include "staff/worker_data.h"

namespace tp {

void registerStaffTypes(TypeRegistry& r) {
  registerFishTypes(r);
  registerEconomyTypes(r);
  registerCarrierTypes(r);
  registerPlayerTypes(r);
  registerNavTypes(r);
  // one line per component type of the folder:
  r.add<Worker>("Worker");
  r.add<WorkerData>("WorkerData");
  r.add<WorkerActivator>("WorkerActivator");
  r.add<AITask_Nap>("AITask_Nap");
  r.add<AITask_GoToStorage>("AITask_GoToStorage");
  r.add<AITask_FollowFish>("AITask_FollowFish");
  r.add<AITask_Wander>("AITask_Wander");
  r.add<AITask_GoToTank>("AITask_GoToTank");
}

}  // namespace tp
