/*
 * Connects the core module to the scene system at both ends of a run: one function enters its
 * component types in a registry, the other clears the state those types share.
 */
#include "core/core_module.h"

#include "core/asset_preload.h"
#include "core/deactivator.h"
#include "core/dvr.h"
#include "core/item_type_data.h"
#include "core/level_load.h"
#include "core/particle_pool.h"
#include "core/pool_manager.h"
#include "core/pooled_object.h"
#include "core/self_disabler.h"
#include "core/timer.h"
#include "core/timer_event.h"
#include "core/trigger_enter_listener.h"
#include "core/trigger_exit_listener.h"
#include "core/trigger_stay_listener.h"
#include "platform/scene/assets.h"
#include "platform/scene/type_registry.h"

namespace tp {

void registerCoreTypes(TypeRegistry& r) {
  r.add<PooledObject>("PooledObject");
  r.add<ParticlePool>("ParticlePool");
  r.add<AssetPreload>("AssetPreload");
  r.add<Timer>("Timer");
  r.add<TimerEvent>("TimerEvent");
  r.add<LevelLoad>("LevelLoad");
  r.add<TriggerEnterListener>("TriggerEnterListener");
  r.add<TriggerStayListener>("TriggerStayListener");
  r.add<TriggerExitListener>("TriggerExitListener");
  r.add<Deactivator>("Deactivator");
  r.add<SelfDisabler>("SelfDisabler");
  // This goes to Assets rather than into `r`, unlike the lines above.
  Assets::registerDataCheck("items", &checkItemTable);
}

void resetCoreForNewRun() {
  // Once this has run, the next price lookup builds the table again, from the remote values
  // present at that time.
  DVR::ResetForNewRun();
  ItemTypeData::ResetForNewRun();
  PoolManager::ResetForNewRun();
  LevelLoad::ResetForNewRun();
}

}  // namespace tp
