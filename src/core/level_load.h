#pragma once
// LevelLoad: the one component that lives for the whole run. Its class-wide half, here, owns what
// every world shares: which scene is the current world (CurrentLevel) and which one the player came
// from (PreLevel), the prefix of every per-world save key (WorldKey), the save broadcast
// (OnSaveData) and the scene-change broadcast (OnSceneChange).
//
// Not here yet: the scene-loading half — the component itself in the loading scene (onCreate,
// onStart, focus/pause/quit saving, QuitTime, LoadingFninished, LoadLevel and its 0.35 s fade
// behind the screen cover). It needs the UI module and lands with it; until then nothing calls
// LoadLevel and WorldKey stays "World_1", as in a scene opened without the loading scene.
//
// Per-world keys are WorldKey followed directly by a suffix, no separator: "World_2Player_Storage_".

#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace tp {

class LevelLoad : public Component {
 public:
  /// Scene number of the current world, or of the overworld (7). 0 until a world is entered.
  static inline int CurrentLevel = 0;
  /// Scene number of the world that was current before the last level change; 0 at start.
  static inline int PreLevel = 0;
  /// Prefix of every per-world save key: "World_" + the world's scene number; "World_1" until set.
  static inline std::string WorldKey = "World_1";

  /// The save broadcast: every component that owns saved state writes it to the store when this
  /// fires (focus lost, pause, quit, and before every scene change). Emptied on scene change.
  static inline Event<> OnSaveData;
  /// Fired once when a new scene is about to load, then emptied: class-wide state that belongs
  /// to a scene resets on it.
  static inline Event<> OnSceneChange;
  /// Fired after every save broadcast, once the store has committed; never emptied. For services
  /// that flush their own buffers at save points (analytics), which outlive every scene.
  static inline Event<> OnSaved;

  static constexpr std::string_view LevelKey = "Level_";        ///< global int: last world played
  static constexpr std::string_view QuitTimeKey = "QuitTime_";  ///< global text: when the game last quit
  static constexpr int OverWorldIndex() { return 7; }
  static constexpr int LoadingSceneIndex() { return 0; }

  /// Fires OnSaveData once when it has subscribers, drops every subscriber afterwards if `clear`,
  /// then commits the store and fires OnSaved.
  static void CallSave(bool clear);
  /// CurrentLevel <- the active scene's number; WorldKey <- "World_" + that number.
  static void UpdateWorldKey();
  /// A per-world key: WorldKey + suffix.
  static std::string WorldKeyed(std::string_view suffix) { return WorldKey + std::string(suffix); }

  /// Back to the state at launch (a new run: tests and tools). Never called during play.
  static void ResetForNewRun();
};

}  // namespace tp
