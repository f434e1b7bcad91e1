/*
 * Fills the type registry for this folder, first calling the customer and player registrations it
 * builds on, then adding its own component types.
 */
#include "worlds/worlds_module.h"

#include "customers/customers_module.h"
#include "platform/scene/type_registry.h"
#include "player/player_controller.h"
#include "player/player_module.h"
#include "worlds/beach_tutorial.h"
#include "worlds/building_manager.h"
#include "worlds/door_manager.h"
#include "worlds/over_world_manager.h"
#include "worlds/tutorial_manager.h"
#include "worlds/vip_tutorial.h"
#include "worlds/world_switch.h"
#include "worlds/world_switch_enter_tutorial.h"
#include "worlds/world_switch_tutorial.h"

namespace tp {

void registerWorldsTypes(TypeRegistry& r) {
  registerCustomersTypes(r);
  registerPlayerTypes(r);
  registerPlayerControllerTypes(r);
  // one line per component type of the folder (a base before its variants):
  r.add<WorldSwitch>("WorldSwitch");
  // Both gate variants take their base fields from WorldSwitch through s.base in describe(), hence
  // their place after it. The quoted name is separate from the class name, so renaming a class
  // does not change the name it is registered under.
  r.add<WorldSwitch_EnterTutorial>("WorldSwitch_EnterTutorial");
  r.add<WorldSwitch_Tutorial>("WorldSwitch_Tutorial");
  r.add<DoorManager>("DoorManager");
  r.add<BuildingManager>("BuildingManager");
  r.add<OverWorldManager>("OverWorldManager");
  r.add<TutorialManager>("TutorialManager");
  r.add<BeachTutorial>("BeachTutorial");
  r.add<VipTutorial>("VipTutorial");
}

}  // namespace tp
