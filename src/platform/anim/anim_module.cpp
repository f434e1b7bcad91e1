/*
 * Registers the animation types and data checks, and gives a world its AnimSystem.
 */
#include "platform/anim/anim_module.h"

#include "platform/anim/anim_parse.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/anim/pose_rig.h"
#include "platform/anim/state_behaviour.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace tp {

void registerAnimTypes(TypeRegistry& r) {
  r.add<ClipPlayer>("ClipPlayer");
  // The downcast relies on the callback being registered under the ClipPlayer name.
  registerScaleSetter("ClipPlayer",
                      [](const Component& c) { return static_cast<const ClipPlayer&>(c).setsOwnScale(); });
  r.add<Animator>("Animator");
  r.add<PoseRig>("PoseRig");
  StateBehaviours::add<EventCall>("EventCall");
  registerAnimDataChecks();
}

void installAnim(World& w) {
  // A world that already has the system keeps it, so repeated calls add no second one.
  if (!w.system<AnimSystem>()) w.addSystem<AnimSystem>(w);
}

}  // namespace tp
