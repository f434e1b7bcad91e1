#pragma once
// AppSession: one run of the game, whatever drives it. It opens the saved data, seeds the random
// stream, picks the clock, builds the World with every engine module, loads the first scene and
// owns the quit path (quit hooks, then the final save). The window runner and the headless runner
// both drive it frame by frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/autosave.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/world.h"

namespace tp {

class Autopilot;

struct RunOptions {
  bool headless = false;
  int frames = -1;           ///< quit after this many frames; -1 runs until quit
  int killAfterFrames = -1;  ///< headless: SIGKILL itself right after this frame (a crash, for tests)
  float dt = 1.0f / 60;      ///< seconds per frame in headless runs
  uint64_t seed = 1;
  std::optional<int> scene;       ///< first scene; default: the lowest numbered one
  std::filesystem::path dataDir;  ///< empty: $XDG_DATA_HOME/tidepool or ~/.local/share/tidepool
  std::filesystem::path assetsDir = "assets";
  std::filesystem::path inputFile;  ///< scripted pointer input
  std::filesystem::path screenshot;
  std::string clock;  ///< "YYYY-MM-DDTHH:MM:SS": headless wall clock start
  std::string logLevel = "info";
  int windowWidth = 540, windowHeight = 960;
  bool windowGiven = false;  ///< --window was given: it wins over the size the window last had
  int targetFps = 60;
  bool autoplay = false;               ///< the autopilot plays (through the pointer); a touch takes over
  bool progress = false;               ///< print a progress line every simulated second (headless)
  std::filesystem::path remoteConfig;  ///< remote values; empty: remote_config.json in the data folder
  std::string ads = "watch";           ///< simulated adverts headless: watch, close or none
  std::filesystem::path statsFile;     ///< --stats: the run's frame statistics as JSON, written at quit
  bool frameStats = false;  ///< time the frames even without a stats file (the window's overlay, sim)
};

/// The data folder the options name, or the default one.
std::filesystem::path resolveDataDir(const std::filesystem::path& requested);
/// Takes the one-game-per-folder lock on `dir` (an advisory lock on its "tidepool.lock", dropped by
/// the kernel if the process dies). Returns the descriptor to close when done; -1 when another
/// game holds it (`error` says so); -2 when the folder cannot be written (nothing to protect).
int lockDataDir(const std::filesystem::path& dir, std::string* error);
/// The assets folder: as given when it exists, else next to the binary or the source tree.
std::filesystem::path resolveAssetsDir(const std::filesystem::path& requested);

class AppSession {
 public:
  explicit AppSession(RunOptions options);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  /// False with a message (file, place, what was expected) when the run cannot start, also when
  /// another game already runs on the same data folder (both would write the same save).
  bool start(std::string* error);
  /// One frame of `dt` seconds, then the autosave (at least every 10 s of play, and after every
  /// purchase).
  void frame(float dt);
  /// Application events: the game saves on them; the store commits right after.
  void pause(bool paused);
  void focus(bool focused);
  /// Quit hooks, then the final save, then the --stats file. Safe to call twice. False when the
  /// final save did not reach the disk (a runner then exits 1: the run lost progress) or the
  /// statistics asked for could not be written.
  bool quit();
  bool quitRequested() const;

  World& world() { return *world_; }
  const RunOptions& options() const { return options_; }
  PrefStore& prefs() { return *prefs_; }
  /// The autopilot when the run plays itself (--autoplay), else null.
  Autopilot* autopilot() { return autopilot_.get(); }
  uint64_t framesRun() const { return frames_; }
  /// The frame statistics when the run keeps them (--stats, the window, the balance run), else null.
  /// A headless frame ends itself; the window runner ends each with its swap (frameDone).
  FrameStats* stats() { return world_ && world_->stats() ? &stats_ : nullptr; }

 private:
  RunOptions options_;
  int lockFd_ = -1;  // held for the whole run: one game per data folder
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<World> world_;
  std::shared_ptr<Autopilot> autopilot_;  // the world's input source while it plays
  uint64_t frames_ = 0;
  Autosave autosave_;
  uint64_t savesLogged_ = 0;  // LevelLoad::SavesDone() when a save was last logged
  bool quit_ = false;
  bool saved_ = true;  // what the final save said
  FrameStats stats_;
};

/// Registers every component type of every engine module in the global registry.
void registerAllTypes();
/// Adds every engine module's system to the world (physics, navigation, animation, …). Built nav
/// meshes are kept in `dataDir`/cache/nav, so a scene that has not changed loads instead of building
/// (no data folder: always built).
void installAllSystems(World& world, const RunOptions& options, const std::filesystem::path& dataDir = {});
/// Hands the game its publisher services (local back ends in the data folder); false with a message.
bool startServices(const RunOptions& options, const std::filesystem::path& dataDir, std::string* error);
/// Writes out what the services still hold (the analytics log) on quit.
void stopServices();

}  // namespace tp
