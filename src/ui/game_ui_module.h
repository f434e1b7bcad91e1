#pragma once
// The game's screens and HUD: the UI manager and its widgets, the settings menu, the audio manager
// and its sound events, and the loading bar of the loading scene.

namespace tp {

class TypeRegistry;

/// Registers every component type of the game's UI and the "sound_events" check that
/// `tidepool scene check assets/data/sound_events.json` runs. Idempotent.
void registerGameUiTypes(TypeRegistry& r);

/// Forgets the class-wide values of the game's UI (boost flag, vibration switch, level source), as
/// at launch. For tests and tools; never during play.
void resetGameUiForNewRun();

}  // namespace tp
