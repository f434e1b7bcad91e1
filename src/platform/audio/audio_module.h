#pragma once
// The audio module's entry points: its component types, its sounds.json check and its system.

namespace tp {

class TypeRegistry;
class World;

/// Registers AudioSource and the "sounds" data check of `tidepool scene check`. Idempotent.
void registerAudioTypes(TypeRegistry& r);
/// Adds the AudioSystem: the sound bank is synthesised now; `withDevice` opens the speaker
/// (headless runs pass false and get the null device).
void installAudio(World& w, bool withDevice);

}  // namespace tp
