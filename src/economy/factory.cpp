/*
 * Produces items on a timer and pauses while the spawner is full. Unlock shows the building,
 * resets the timer and prepares the spawner; tick then adds game time up to the current level's
 * rate and spawns one item. When that fills the spawner, waitForRoom raises the warning and
 * subscribes to OnFreeingUp, and FreedUp ends the wait.
 */
#include "economy/factory.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace tp {

namespace {
template <class T>
T atLevel(const std::vector<T>& perLevel, int level, T none) {
  // An empty list gives `none`. Otherwise the level is clamped: with {5, 4}, level 3 reads index 1
  // and gives 4, and a negative level gives 5.
  if (perLevel.empty()) return none;
  return perLevel[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(perLevel.size()) - 1))];
}
}  // namespace

void Factory::onCreate() {
  if (SpawnRates.empty() || std::ranges::any_of(SpawnRates, [](float r) { return !(r > 0); }))
    spdlog::error(
        "factory \"{}\": SpawnRates needs one rate above 0 seconds per level; it produces nothing until "
        "they are fixed",
        object().name());
}

void Factory::onDestroy() {
  freeing_.reset();
}

float Factory::SpawnRate() const {
  return atLevel(SpawnRates, CurrentLevel, 0.0f);
}

void Factory::SetLevel(int Level) {
  const int previous = CurrentLevel;
  CurrentLevel = Level;
  if (ItemSpawner* s = Spawner.get()) s->SetMaxIndex(atLevel(StorageMax, Level, 0));
  if (Level > 0 && previous != Level) {
    const float before = atLevel(SpawnRates, Level - 1, 0.0f), now = atLevel(SpawnRates, Level, 0.0f);
    if (ClipPlayer* a = Anim.get(); a && before > 0) a->speed *= now / before;
  }
}

void Factory::Unlock(bool Active) {
  object().setActive(Active);
  if (!Active) return;
  SpawnTimer = 0;
  InitLevelingSystem();
  ItemSpawner* s = Spawner.get();
  if (s) {
    s->Initiate();
    if (!s->HasSpace()) waitForRoom();
  }
  if (StartResource* pile = StartResource_.get()) pile->Activate();
}

void Factory::JustUnlocked() {
  UpgradableBuilding::JustUnlocked();
  Unlock(true);
  if (ClipPlayer* a = UnlockAnim.get()) a->play();
  if (ParticleSystem* p = UnlockPs.get()) p->play(true);
  if (SceneObject* o = Pushobject.get()) o->setActive(true);
}

void Factory::waitForRoom() {
  StopWorking(true);
  // The active() test keeps a repeated wait from subscribing twice.
  if (ItemSpawner* s = Spawner.get(); s && !freeing_.active())
    freeing_ = s->OnFreeingUp.subscribe(this, &Factory::FreedUp);
}

void Factory::StopWorking(bool stop) {
  stopped_ = stop;
  if (ClipPlayer* a = Anim.get()) a->speed = stop ? 0.0f : 1.0f;
  if (SceneObject* w = WarningIcon.get()) w->setActive(stop);
}

void Factory::FreedUp() {
  // One wait takes one wake-up; the next full spawner subscribes anew.
  freeing_.reset();
  StopWorking(false);
}

void Factory::tick() {
  ItemSpawner* s = Spawner.get();
  const float rate = SpawnRate();
  // Leaving before the timer is touched is what freezes it while the spawner is full.
  if (!s || !(rate > 0) || !s->HasSpace()) return;
  SpawnTimer += Time::delta;
  if (SpawnTimer < rate) return;
  SpawnTimer = 0;
  s->Spawn(false);
  HasUsedMaterial = false;
  // The spawner has just filled: the factory waits, with its warning up, until a place frees.
  if (!s->HasSpace()) waitForRoom();
}

}  // namespace tp
