#pragma once
// The animation module: clip players, animator state machines with state behaviours, procedural
// pose rigs, and the property bindings other modules add (see anim_properties.h).

namespace tp {

class TypeRegistry;
class World;

/// Registers ClipPlayer, Animator and PoseRig, the built-in state behaviours ("EventCall") and the
/// "clips" / "animators" data checks. Safe to call more than once.
void registerAnimTypes(TypeRegistry& r);
/// Adds the AnimSystem that samples every animation after the ticks.
void installAnim(World& w);

}  // namespace tp
