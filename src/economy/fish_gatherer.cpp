/*
 * Adds golden fish to a storage at a steady pace and makes up for time spent away. Shortly after
 * the start LateStart turns the time since the saved date into fish and sets the timer to the rest
 * of the running interval; from then on tick counts down and adds one fish at a time. SaveDate
 * stores a date moved back by the elapsed part of the interval, which is the form LateStart
 * expects.
 */
#include "economy/fish_gatherer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "core/level_load.h"
#include "economy/shop_button_values.h"
#include "economy/storage.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/time/wall_clock.h"

namespace tp {

std::string FishGatherer::SaveKey() {
  return LevelLoad::WorldKeyed(SaveSuffix);
}

int FishGatherer::CatchUpCount(double seconds, double fishPerHour, int space) {
  if (!(seconds > 0) || !(fishPerHour > 0) || space <= 0) return 0;
  // 5400 seconds at 120 an hour owe 180 fish; with space for 50 the result is 50. The limit is
  // compared as a double, so a huge absence cannot overflow the int cast.
  const double owed = std::floor(seconds * fishPerHour / 3600.0);
  return owed >= space ? space : static_cast<int>(owed);
}

float FishGatherer::Interval() {
  const float rate = ShopButton_NetSpeed::FishPerHour;
  // 120 an hour gives 30 seconds. Infinity stands for no production, and the interval helpers test
  // for it and return 0.
  return rate > 0 ? 3600.0f / rate : std::numeric_limits<float>::infinity();
}

void FishGatherer::onCreate() {
  Spawner = object().getComponent<FishSpawner>();
  save_ = LevelLoad::OnSaveData.subscribe(this, &FishGatherer::SaveDate);
}

void FishGatherer::onStart() {
  if (!TargetStorage)
    spdlog::error("FishGatherer \"{}\": no TargetStorage; the net gathers nothing. Set TargetStorage",
                  object().name());
  if (!GoldenFish_pref)
    spdlog::error(
        "FishGatherer \"{}\": no GoldenFish_pref; the net gathers nothing. Set it to "
        "\"template:Fish_GoldenFish\"",
        object().name());
  SpawnTimer = Interval();
  invoke(&FishGatherer::LateStart, kLateStartDelay);
}

void FishGatherer::onDestroy() {
  save_.reset();
}

void FishGatherer::LateStart() {
  const std::string key = SaveKey();
  // A net locked again before its catch-up (its area restored it as unpaid) gathers nothing.
  if (object().activeInHierarchy() && Prefs::hasKey(key)) {
    const std::string text = Prefs::getString(key);
    if (std::optional<LocalDateTime> saved = LocalDateTime::parse(text)) {
      // Negative when the clock was set back; CatchUpCount and IntervalPart both turn that into 0,
      // which leaves a whole interval on the timer.
      const int64_t away = WallClock::localNow().toSeconds() - saved->toSeconds();
      const Storage* storage = TargetStorage.get();
      const int owed = CatchUpCount(static_cast<double>(away), ShopButton_NetSpeed::FishPerHour,
                                    storage ? storage->Space() : 0);
      caughtUp_ = AddGoldenFish(owed);
      catchUpRan_ = true;
      // 100 seconds away at an interval of 30 owe 3 fish and leave a part of 10, so the timer
      // starts at 20.
      SpawnTimer = Interval() - static_cast<float>(IntervalPart(static_cast<double>(away)));
      return;
    } else {
      spdlog::warn(
          "FishGatherer \"{}\": saved date-time \"{}\" under \"{}\" cannot be read; nothing to catch up",
          object().name(), text, key);
    }
  }
  catchUpRan_ = true;
  SpawnTimer = Interval();
}

double FishGatherer::IntervalPart(double seconds) {
  const double interval = Interval();
  if (!(seconds > 0) || !std::isfinite(interval)) return 0;
  return std::fmod(seconds, interval);
}

int FishGatherer::AddGoldenFish(int count) {
  Storage* storage = TargetStorage.get();
  FishSpawner* spawner = Spawner.get();
  if (!storage || !spawner || !GoldenFish_pref) return 0;
  int added = 0;
  // Space is tested before each spawn, so no fish is made without a place for it.
  for (; added < count && !storage->IsFilled(); ++added) {
    Fish* fish = spawner->Spawn(GoldenFish_pref.target, false);
    if (!fish) break;
    storage->AddFish(*fish);
  }
  return added;
}

void FishGatherer::tick() {
  SpawnTimer -= Time::delta;
  if (SpawnTimer > 0) return;
  AddGoldenFish(1);  // a full storage wastes this interval
  SpawnTimer = Interval();
}

double FishGatherer::ElapsedInInterval() const {
  const float interval = Interval();
  // A timer at or above the interval, as after an upgrade shortened it, counts as nothing elapsed.
  if (!std::isfinite(interval) || !(SpawnTimer < interval)) return 0;
  return std::max(0.0f, interval - SpawnTimer);
}

void FishGatherer::SaveDate() {
  if (!object().activeInHierarchy()) return;
  // Before the catch-up has run the saved date still owes the time away: keep it.
  if (!catchUpRan_ && Prefs::hasKey(SaveKey())) return;
  // With an interval of 30 and 12 seconds left, 18 have elapsed, so the date written is 18 seconds
  // before now.
  const auto elapsed = static_cast<int64_t>(std::floor(ElapsedInInterval()));
  Prefs::setString(SaveKey(), WallClock::localNow().plusSeconds(static_cast<double>(-elapsed)).toText());
}

void FishGatherer::Unlock(bool Active) {
  object().setActive(Active);
}

}  // namespace tp
