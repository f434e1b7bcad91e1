#pragma once
// LevelLoad: the one component that lives for the whole run. It sits at the root of the loading
// scene (0), survives every later scene load and owns what every world shares: which scene is the
// current world (CurrentLevel) and which one the player came from (PreLevel), the prefix of every
// per-world save key (WorldKey), the save broadcast (OnSaveData), the scene-change broadcast
// (OnSceneChange), and the switch to another scene behind a 0.35 s fade of its cover image.
//
// The class-wide fields own the truth; the component only adds the fade and the application
// events. A scene opened without the loading scene has no instance: WorldKey stays "World_1" until
// the first LoadLevel, which then loads without a fade.
//
// Per-world keys are WorldKey followed directly by a suffix, no separator: "World_2Player_Storage_".
//
// Saved: "Level_" (int, the last world played; never the overworld 7) and "QuitTime_" (text, the
// local date-time of the last quit in LocalDateTime::toText form).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/prefs_store.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/time/date_time.h"

namespace tp {

class Image;
class World;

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
  /// Fired with every save broadcast, right after OnSaveData; never emptied. For the few components
  /// that survive every scene load and own saved state (the play-time counter).
  static inline Event<> OnSaveLasting;
  /// Fired after every save broadcast, once the store has committed (or, for a save that does not
  /// wait, handed its changes to its writer); never emptied. For services that flush their own
  /// buffers at save points (analytics), which outlive every scene.
  static inline Event<> OnSaved;

  static constexpr std::string_view LevelKey = "Level_";        ///< global int: last world played
  static constexpr std::string_view QuitTimeKey = "QuitTime_";  ///< global text: when the game last quit
  static constexpr int OverWorldIndex() { return 7; }
  static constexpr int LoadingSceneIndex() { return 0; }
  static constexpr int TargetFrameRate = 300;  ///< frames per second asked of the window at start
  static constexpr float FadeSeconds = 0.35f;  ///< each way, out to the opaque cover and back

  /// The fade cover: the first Image among the object's children (a full-screen image on a canvas
  /// that sorts above the HUD). Its colour is kept; only its opacity moves. Found in onCreate.
  Ref<Image> ScreenCover;

  static void describe(Schema<LevelLoad>& s) {
    s.order(-1000);  // before every manager: worlds read WorldKey while they are created
    s.method("LoadLevel", &LevelLoad::loadLevelCall);
    s.method("LoadingFninished", &LevelLoad::loadingFinishedCall);
  }

  /// The living LevelLoad, or null when the current scene was opened without the loading scene.
  static LevelLoad* instance() { return instance_.get(); }
  /// The local date-time the game last quit, read once at start (now when never saved or unreadable).
  static const LocalDateTime& QuitTime() { return quitTime_; }

  /// Settles every pending purchase (Purchase::SettleAll), fires OnSaveData once when it has
  /// subscribers, drops every subscriber afterwards if `clear`, fires OnSaveLasting, then commits
  /// the store and fires OnSaved. With `wait` false the store may commit on its own writer thread
  /// (PrefStore::saveSoon): the autosave's way, which keeps the disk off the frame.
  static void CallSave(bool clear, bool wait = true);
  /// How many save broadcasts this run has made (the autosave restarts its count on each).
  static uint64_t SavesDone() { return savesDone_; }
  /// CurrentLevel <- the active scene's number; WorldKey <- "World_" + that number.
  static void UpdateWorldKey();
  /// A per-world key: WorldKey + suffix.
  static std::string WorldKeyed(std::string_view suffix) {
    std::string key;  // one allocation: the world's savers build their keys every ten seconds
    key.reserve(WorldKey.size() + suffix.size());
    key += WorldKey;
    key += suffix;
    return key;
  }

  /// The loading bar is full: in the loading scene, loads the saved world ("Level_", default 1) at
  /// the end of this frame, without a fade. Anywhere else it does nothing. A saved number that is
  /// not a world of this build (the loading scene, the overworld, a missing scene) loads world 1,
  /// and so does a saved world whose scene fails to load (logged; "Level_" and that world's
  /// progress are kept for a build that can load it).
  static void LoadingFninished();
  /// Sets "Level_" to `index` unless it is the overworld, saves (one commit with that, so a kill
  /// from here on resumes in the world entered; drops every save subscriber), announces the scene
  /// change (and drops its subscribers), switches CurrentLevel/PreLevel/WorldKey, then loads scene
  /// `index` behind the fade (at once without an instance). A scene
  /// this build does not have is refused with a log line and changes nothing. Called again while
  /// a fade runs, the fade carries on from its current opacity towards the new scene.
  /// A scene that exists but fails to load (a damaged file) is logged and undone: CurrentLevel,
  /// PreLevel, WorldKey and "Level_" go back to what they were and the scene that was showing is
  /// loaded again from the save just made, so its state goes on being saved under its own key;
  /// the restored "Level_" is committed at once.
  static void LoadLevel(int index);

  /// Back to the state at launch (a new run: tests and tools). Never called during play.
  static void ResetForNewRun();

  // ---- the fade, for the HUD and tests ----
  /// Seconds into the fade, 0..FadeSeconds; the cover's opacity is this over FadeSeconds.
  float fadeTime() const { return fadeT_; }
  bool fading() const { return routineRunning(fade_); }

  void onCreate() override;
  void onStart() override;
  void onFocus(bool focused) override;
  void onPause(bool paused) override;
  void onQuit() override;
  void onDestroy() override;

 private:
  /// Fade out over FadeSeconds, load `index`, fade back in.
  TimedRoutine LoadScene(int index);
  void setCoverOpacity(float opacity);
  // Registered names for scene data ("LoadLevel" from a button, "LoadingFninished" from a clip).
  void loadLevelCall(int index) { LoadLevel(index); }
  void loadingFinishedCall() { LoadingFninished(); }

  // What a scene change replaced, so a scene that fails to load can be undone (see LoadLevel).
  struct Undo {
    int target = -1;         // the scene asked for
    int showing = -1;        // the scene that was showing when it was asked for
    bool atStart = false;    // asked for by the loading scene's hand-over
    bool reloading = false;  // the showing scene is being loaded again after a failure
    int level = 0, preLevel = 0;
    std::string worldKey;
    std::optional<PrefValue> savedLevel;  // "Level_" as it was, or nothing
  };
  static void watchSceneFailures(World& w);
  static void SceneFailed(int number, const std::string& error);

  static inline Ref<LevelLoad> instance_;
  static inline std::optional<Undo> undo_;
  static inline Subscription failedWatch_;
  static inline LocalDateTime quitTime_;
  static inline uint64_t savesDone_ = 0;
  float fadeT_ = 0;
  RoutineHandle fade_;
};

}  // namespace tp
