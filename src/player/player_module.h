#pragma once
// The player's body and input: the touch joystick, touch markers, the walking character with its
// ground states, footprints, swim time, springboards, sand and the bike hook.

namespace tp {

class TypeRegistry;

/// Registers InputManager, JoyPad, TouchIndicatorManager, TouchIndicator, Character, FootPrint,
/// SwimTrack, DiveBoard, BeachPs, and the "BikeActivator" state behaviour.
/// Registers the core types first (the pooled bases). Idempotent.
void registerPlayerTypes(TypeRegistry& r);

}  // namespace tp
