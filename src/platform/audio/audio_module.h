#pragma once
// The audio module's entry points: its component types, its sounds.json check and its system.

namespace tp {

class TypeRegistry;
class World;

/// Registers AudioSource and the "sounds" data check of `tidepool scene check`. Idempotent.
void registerAudioTypes(TypeRegistry& r);
/// Adds the AudioSystem: `withDevice` opens the speaker and synthesises the sound bank now
/// (headless runs pass false and get the null device, with clip lengths only).
void installAudio(World& w, bool withDevice);

}  // namespace tp
