/*
 * Registers the player's component types by name, after the core types. PlayerController is not
 * among them: registerPlayerControllerTypes() adds it together with the carrier types, so a caller
 * needing the whole player has to run both.
 */
#include "player/player_module.h"

#include "core/core_module.h"
#include "platform/anim/state_behaviour.h"
#include "platform/scene/type_registry.h"
#include "player/anim_event_manager.h"
#include "player/beach_ps.h"
#include "player/bike_activator.h"
#include "player/character.h"
#include "player/dive_board.h"
#include "player/foot_print.h"
#include "player/input_manager.h"
#include "player/joy_pad.h"
#include "player/swim_track.h"
#include "player/touch_indicator.h"
#include "player/touch_indicator_manager.h"

namespace tp {

void registerPlayerTypes(TypeRegistry& r) {
  registerCoreTypes(r);
  r.add<InputManager>("InputManager");
  r.add<JoyPad>("JoyPad");
  r.add<TouchIndicatorManager>("TouchIndicatorManager");
  r.add<TouchIndicator>("TouchIndicator");
  r.add<Character>("Character");
  r.add<FootPrint>("FootPrint");
  r.add<SwimTrack>("SwimTrack");
  r.add<DiveBoard>("DiveBoard");
  r.add<BeachPs>("BeachPs");
  r.add<AnimEventManager>("AnimEventManager");
  // This one goes into the StateBehaviours registry, not into r with the components above.
  StateBehaviours::add<BikeActivator>("BikeActivator");
}

}  // namespace tp
