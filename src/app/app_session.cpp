#include "app/app_session.h"

#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

#include <cstdlib>

#include "app/autopilot.h"
#include "core/level_load.h"
#include "core/purchase.h"
#include "platform/input/scripted_input.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/time/random.h"
#include "platform/time/wall_clock.h"
#include "ui/number_format.h"

namespace tp {

namespace fs = std::filesystem;

fs::path resolveDataDir(const fs::path& requested) {
  if (!requested.empty()) return requested;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "tidepool";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/tidepool";
  return fs::path(".tidepool");
}

fs::path resolveAssetsDir(const fs::path& requested) {
  std::error_code ec;
  if (fs::is_directory(requested / "scenes", ec)) return requested;
  // run from the build folder or elsewhere: fall back to the tree the binary was built from
  const fs::path source = fs::path(TP_SOURCE_DIR) / "assets";
  if (requested == "assets" && fs::is_directory(source / "scenes", ec)) return source;
  return requested;
}

AppSession::AppSession(RunOptions options) : options_(std::move(options)) {}

AppSession::~AppSession() {
  if (world_) world_->setInputSource(nullptr);
  autopilot_.reset();
  world_.reset();
  Prefs::use(nullptr);
  prefs_.reset();
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the folder lock
}

int lockDataDir(const fs::path& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path file = dir / "tidepool.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && (errno == EISDIR || errno == ELOOP)) {
    // Not a file we can lock (a folder, a link): every game then locks the data folder itself
    // instead, so two games still never share it.
    spdlog::warn(
        "{} is not a plain file, so it cannot serve as the lock; the game locks the folder {} itself "
        "instead. Remove {} to go back to the lock file.",
        file.string(), dir.string(), file.string());
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) return -2;  // a folder we cannot write: the store reports it; run without the lock
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    if (error)
      *error = "another Tidepool is already running on the data folder " + dir.string() +
               "; quit it first, or give this one its own folder with --data-dir";
    return -1;
  }
  return fd;
}

bool AppSession::start(std::string* error) {
  Random::seed(options_.seed);
  Purchase::Reset();
  autosave_.setBackground(true);  // the disk's fsync never lands on a frame, headless or not

  // The clock: a chosen start, or the real time; headless runs then follow game time.
  if (!options_.clock.empty()) {
    auto start = LocalDateTime::parse(options_.clock);
    if (!start) {
      if (error)
        *error = "--clock: expected a local date-time YYYY-MM-DDTHH:MM:SS, got \"" + options_.clock + "\"";
      return false;
    }
    WallClock::use(std::make_shared<ManualWallClock>(*start));
  } else if (options_.headless) {
    WallClock::use(std::make_shared<ManualWallClock>(LocalDateTime::nowLocal()));
  } else {
    WallClock::use(std::make_shared<SystemWallClock>());
  }

  const fs::path dataDir = resolveDataDir(options_.dataDir);
  lockFd_ = lockDataDir(dataDir, error);
  if (lockFd_ == -1) return false;
  std::string message;
  prefs_ = SqlitePrefStore::open(dataDir, &message);
  // the store has already logged each of these at its own level; once is enough in the log
  if (!message.empty()) spdlog::debug("prefs notes: {}", message);
  Prefs::use(prefs_.get());
  NumberFormat::load();  // the player's choice of short or full-digit amounts

  registerAllTypes();
  if (!startServices(options_, dataDir, error)) return false;
  WorldConfig config;
  config.assetsDir = resolveAssetsDir(options_.assetsDir);
  world_ = std::make_unique<World>(config);
  installAllSystems(*world_, options_, dataDir);
  if (options_.frameStats || !options_.statsFile.empty() || !options_.headless) world_->setStats(&stats_);

  std::shared_ptr<InputSource> scripted;
  if (!options_.inputFile.empty()) {
    std::string inputError;
    auto source = ScriptedInputSource::fromFile(options_.inputFile, &inputError);
    if (!source) {
      if (error) *error = inputError;
      return false;
    }
    scripted = std::move(source);
  }
  if (options_.autoplay) {
    // the autopilot is the pointer; a script given as well plays the person who may take over
    autopilot_ = std::make_shared<Autopilot>(*world_, scripted);
    world_->setInputSource(autopilot_);
  } else if (scripted) {
    world_->setInputSource(std::move(scripted));
  }

  int first = 0;
  if (options_.scene) {
    first = *options_.scene;
    // Started in a world directly (no loading scene to set it): the world's own keys, or its
    // components would read and overwrite world 1's save.
    LevelLoad::CurrentLevel = first;
    LevelLoad::WorldKey = "World_" + std::to_string(first);
  } else {
    const auto& scenes = world_->assets().scenes();
    if (scenes.empty()) {
      if (error)
        *error = "no scenes in " + (config.assetsDir / "scenes").string() +
                 " (expected files like 00_loading.json)";
      return false;
    }
    first = scenes.begin()->first;
  }
  std::string loadError;
  if (!world_->loadSceneNow(first, &loadError)) {
    if (error) *error = loadError;
    return false;
  }
  return true;
}

void AppSession::frame(float dt) {
  world_->frame(dt);
  ++frames_;
  if (options_.headless && world_->stats()) stats_.frameDone();
  if (!quit_) autosave_.afterFrame(dt);
  // Which frame's state the store holds now: what the kill tests compare a killed run's save with.
  if (LevelLoad::SavesDone() != savesLogged_) {
    savesLogged_ = LevelLoad::SavesDone();
    spdlog::debug("saved after frame {}", frames_);
  }
}

void AppSession::pause(bool paused) {
  world_->broadcastPause(paused);
  if (paused) Prefs::save();
}

void AppSession::focus(bool focused) {
  world_->broadcastFocus(focused);
  if (!focused) Prefs::save();
}

bool AppSession::quit() {
  if (quit_ || !world_) return saved_;
  quit_ = true;
  world_->broadcastQuit();
  stopServices();
  saved_ = Prefs::save();
  if (!saved_) spdlog::error("the final save did not reach the disk; progress since the last save is lost");
  if (std::string error; !options_.statsFile.empty() && !stats_.writeFile(options_.statsFile, &error)) {
    spdlog::error("the frame statistics were not written: {}", error);
    saved_ = false;  // asked for and missing: the run failed
  }
  return saved_;
}

bool AppSession::quitRequested() const {
  return world_ && world_->quitRequested();
}

}  // namespace tp
