#include "core/level_load.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "core/publisher_link.h"
#include "core/purchase.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/time/wall_clock.h"
#include "platform/ui/image.h"

namespace tp {

void LevelLoad::CallSave(bool clear, bool wait) {
  // A purchase whose money is taken completes before anything is written: no save ever holds the
  // money gone without what it bought.
  Purchase::SettleAll();
  if (!OnSaveData.empty()) OnSaveData();
  if (clear) OnSaveData.clear();
  if (!OnSaveLasting.empty()) OnSaveLasting();
  ++savesDone_;
  // The store commits once per broadcast, so a save is one transaction on disk.
  if (wait)
    Prefs::save();
  else
    Prefs::saveSoon();
  OnSaved();
}

void LevelLoad::UpdateWorldKey() {
  if (World* w = World::current()) CurrentLevel = w->sceneNumber();
  WorldKey = "World_" + std::to_string(CurrentLevel);
}

void LevelLoad::ResetForNewRun() {
  CurrentLevel = 0;
  PreLevel = 0;
  WorldKey = "World_1";
  OnSaveData.clear();
  OnSceneChange.clear();
  OnSaveLasting.clear();
  Purchase::Reset();
  instance_.reset();
  undo_.reset();
  failedWatch_.reset();
  quitTime_ = {};
}

// ---- start-up ----

void LevelLoad::onCreate() {
  if (LevelLoad* living = instance(); living && living != this) {
    // The loading scene opened a second time: the first LevelLoad keeps running the game, and two
    // would fight over the cover and save every quit twice.
    object().destroy();
    return;
  }
  if (object().parent())
    spdlog::warn(
        "LevelLoad on \"{}\": only a root object survives scene loads; move it to the top of the scene",
        object().name());
  // Marked now rather than at start: a scene switch before the first frame must not take it away.
  object().setSurvivesSceneLoad(true);

  Device::setTargetFrameRate(TargetFrameRate);
  instance_ = this;
  for (SceneObject* child : object().children())
    if (auto* image = child->getComponentInChildren<Image>(true)) {
      ScreenCover = image;
      break;
    }
  if (!ScreenCover)
    spdlog::warn("LevelLoad on \"{}\": no Image among its children; scene changes will cut without a fade",
                 object().name());
  setCoverOpacity(0);

  CurrentLevel = Prefs::getInt(LevelKey, 0);
  PublisherLink::startAnalytics();
  // Only while the loading scene shows; LoadingFninished sets the world's key.
  WorldKey = "_" + std::to_string(CurrentLevel);
}

void LevelLoad::onStart() {
  quitTime_ = WallClock::localNow();
  if (Prefs::hasKey(QuitTimeKey)) {
    const std::string text = Prefs::getString(QuitTimeKey);
    if (auto t = LocalDateTime::parse(text)) {
      quitTime_ = *t;
      spdlog::info("welcome back: the game last quit at {}", quitTime_.toText());
    } else {
      spdlog::warn("prefs: \"{}\" holds \"{}\", not a date-time \"YYYY-MM-DD HH:MM:SS\"; taking now instead",
                   QuitTimeKey, text);
    }
  }
}

void LevelLoad::onDestroy() {
  if (instance_ == this) instance_.reset();
}

// ---- scene changes ----

static bool isWorld(int index) {
  World* w = World::current();
  return index != LevelLoad::LoadingSceneIndex() && index != LevelLoad::OverWorldIndex() && w &&
         w->assets().sceneFile(index).has_value();
}

void LevelLoad::LoadingFninished() {
  World* w = World::current();
  if (!w || w->sceneNumber() != LoadingSceneIndex()) return;
  PreLevel = 0;
  CurrentLevel = Prefs::getInt(LevelKey, 1);
  if (!isWorld(CurrentLevel)) {
    spdlog::warn("prefs: \"{}\" holds {}, which is not a world of this build; starting in world 1", LevelKey,
                 CurrentLevel);
    CurrentLevel = 1;
  }
  WorldKey = "World_" + std::to_string(CurrentLevel);
  Undo undo;
  undo.target = CurrentLevel;
  undo.showing = w->sceneNumber();
  undo.atStart = true;
  undo_ = std::move(undo);
  watchSceneFailures(*w);
  w->loadScene(CurrentLevel);
}

void LevelLoad::LoadLevel(int index) {
  World* w = World::current();
  if (!w) return;
  if (!w->assets().sceneFile(index)) {
    spdlog::error("LoadLevel({}): there is no scene {} in {}; staying in scene {}", index, index,
                  (w->assets().root() / "scenes").string(), w->sceneNumber());
    return;
  }
  Undo undo;
  undo.target = index;
  undo.showing = w->sceneNumber();
  undo.level = CurrentLevel;
  undo.preLevel = PreLevel;
  undo.worldKey = WorldKey;
  if (const PrefValue* saved = Prefs::current().find(LevelKey)) undo.savedLevel = *saved;
  // The world to resume goes into the same save as the state of the scene being left: a game
  // killed at any moment after this save restarts in the world the player was walking into.
  if (index != OverWorldIndex()) Prefs::setInt(LevelKey, index);
  CallSave(true);
  if (!OnSceneChange.empty()) OnSceneChange();
  OnSceneChange.clear();
  undo_ = std::move(undo);
  watchSceneFailures(*w);
  PreLevel = CurrentLevel;
  CurrentLevel = index;
  WorldKey = "World_" + std::to_string(index);

  LevelLoad* self = instance();
  if (!self || !self->object().activeInHierarchy()) {
    w->loadScene(index);
    return;
  }
  self->stopRoutine(self->fade_);  // a second call mid-fade: carry on from the current opacity
  self->fade_ = self->startRoutine(self->LoadScene(index));
}

void LevelLoad::watchSceneFailures(World& w) {
  failedWatch_ = w.sceneFailed.subscribe(&LevelLoad::SceneFailed);
}

void LevelLoad::SceneFailed(int number, const std::string& error) {
  World* w = World::current();
  // Only the change asked for last, while the scene it left is still the one showing.
  if (!w || !undo_ || undo_->target != number || w->sceneNumber() != undo_->showing) return;
  Undo& undo = *undo_;
  if (undo.reloading) {
    spdlog::error(
        "scene {} could not be loaded again either ({}); it carries on, but nothing it does now is saved",
        number, error);
    undo_.reset();
    return;
  }
  if (undo.atStart) {
    if (number != 1 && isWorld(1)) {
      spdlog::error(
          "the saved world, scene {}, could not be loaded ({}); playing world 1 instead. \"{}\" and "
          "that world's progress are kept for a build that can load it",
          number, error, LevelKey);
      CurrentLevel = 1;
      WorldKey = "World_1";
      undo.target = 1;
      w->loadScene(1);
    } else {
      spdlog::error("scene {} could not be loaded ({}); there is no world to start in", number, error);
      undo_.reset();
    }
    return;
  }
  CurrentLevel = undo.level;
  PreLevel = undo.preLevel;
  WorldKey = undo.worldKey;
  if (undo.savedLevel)
    Prefs::current().set(LevelKey, *undo.savedLevel);
  else
    Prefs::deleteKey(LevelKey);
  Prefs::save();           // the scene-change save already holds the broken scene as the world to resume
  if (undo.showing < 0) {  // opened from a file (tools, tests): nothing to load it again from
    spdlog::error("scene {} could not be loaded ({}); staying in the scene that was showing", number, error);
    undo_.reset();
    return;
  }
  spdlog::error("scene {} could not be loaded ({}); back to scene {} as it was just saved", number, error,
                undo.showing);
  undo.target = undo.showing;
  undo.reloading = true;
  w->loadScene(undo.showing);
}

TimedRoutine LevelLoad::LoadScene(int index) {
  while (fadeT_ < FadeSeconds) {
    fadeT_ = std::min(fadeT_ + Time::delta, FadeSeconds);
    setCoverOpacity(fadeT_ / FadeSeconds);  // exactly 1 on the last step
    co_await endOfFrame();
  }
  world().loadScene(index);
  co_await endOfFrame();
  while (fadeT_ > 0) {
    fadeT_ = std::max(fadeT_ - Time::delta, 0.0f);
    setCoverOpacity(fadeT_ / FadeSeconds);  // exactly 0 on the last step
    co_await endOfFrame();
  }
}

void LevelLoad::setCoverOpacity(float opacity) {
  Image* cover = ScreenCover.get();
  if (!cover) return;
  cover->color.a = opacity;
  // While it shows, the cover takes the presses: nothing under it reacts mid-switch.
  cover->raycastTarget = opacity > 0;
}

// ---- application events ----

void LevelLoad::onFocus(bool focused) {
  if (!focused) CallSave(false);
}

void LevelLoad::onPause(bool paused) {
  if (paused) CallSave(false);
}

void LevelLoad::onQuit() {
  CallSave(false);
  Prefs::setString(QuitTimeKey, WallClock::localNow().toText());
}

}  // namespace tp
