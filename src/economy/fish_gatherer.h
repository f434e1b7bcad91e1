#pragma once
// FishGatherer: the fish-gathering net, bought through a pay-to-unlock area (ISpendable). While it
// is unlocked it adds a golden fish to its storage every 3600 / FishPerHour seconds (FishPerHour is
// the net speed upgrade's class-wide value), and on start it catches up on the time the game (or
// this world) was away: floor(seconds away / 3600 x FishPerHour) golden fish, at most the storage's
// free space. A full storage wastes the interval. A clock set back since the last save gives none.
//
// Saved: WorldKey + "GatheredFish" (text, local date-time "YYYY-MM-DD HH:MM:SS"), written on every
// save broadcast while the net is unlocked: the time of the save less the whole seconds of the
// interval already under way, so the part of an interval made before a quit counts after the
// restart (the catch-up then starts the timer with what is left of the interval). A locked net never
// writes, so it catches up nothing on its first start; a save before the start's catch-up keeps the
// date it would catch up from. The golden fish themselves are the storage's content and
// are saved with it in the same broadcast, so a kill at any moment loses no fish and makes none twice.
//
// Hook order: onCreate finds the FishSpawner on the same object; onStart schedules the catch-up
// (LateStart) 0.11 s later, after the upgrade panels have applied the saved capacity (0.05 s).

#include <string>

#include "core/i_spendable.h"
#include "economy/storage.h"
#include "fish/fish_spawner.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class FishGatherer : public Component, public ISpendable {
 public:
  // ---- authored ----
  TemplateRef GoldenFish_pref;  ///< the golden fish template ("template:Fish_GoldenFish")
  Ref<Storage> TargetStorage;   ///< where the golden fish go

  // ---- run-time ----
  Ref<FishSpawner> Spawner;  ///< on the same object, found at onCreate; makes the fish in the storage's water
  float SpawnTimer = 0;      ///< seconds to the next golden fish

  static constexpr std::string_view SaveSuffix = "GatheredFish";
  static constexpr float kLateStartDelay = 0.11f;

  static void describe(Schema<FishGatherer>& s) {
    s.field("GoldenFish_pref", &FishGatherer::GoldenFish_pref)
        .field("TargetStorage", &FishGatherer::TargetStorage);
    s.method("Unlock", &FishGatherer::Unlock)
        .method("JustUnlocked", &FishGatherer::JustUnlocked)
        .method("SaveDate", &FishGatherer::SaveDate);
  }

  /// Golden fish owed for `seconds` away at `fishPerHour`, limited to `space`: 0 for no time or a
  /// clock set back, no rate, or no space.
  static int CatchUpCount(double seconds, double fishPerHour, int space);
  /// 3600 / FishPerHour seconds; never when the rate is 0 or less.
  static float Interval();
  /// Seconds of the interval under way after `seconds` of whole intervals and a part: 0 for no time,
  /// a clock set back or no rate.
  static double IntervalPart(double seconds);
  /// Seconds of the current interval already made, in [0, Interval()].
  double ElapsedInInterval() const;

  /// WorldKey + "GatheredFish".
  static std::string SaveKey();
  /// The catch-up for the time since the saved date-time; the timer then runs what is left of the
  /// interval under way (a whole one after a clock set back or without a readable date).
  void LateStart();
  /// Writes the date-time the current interval began (whole seconds), only while unlocked.
  void SaveDate();
  /// Golden fish the start's catch-up added: what the net made while the player was away.
  int CaughtUpWhileAway() const { return caughtUp_; }
  /// Golden fish added now, each only while the storage has space; returns how many.
  int AddGoldenFish(int count);

  // ---- ISpendable ----
  void Unlock(bool Active) override;
  void JustUnlocked() override { Unlock(true); }

  void onCreate() override;
  void onStart() override;
  void tick() override;
  void onDestroy() override;

 private:
  Subscription save_;
  int caughtUp_ = 0;
  bool catchUpRan_ = false;  // the start's catch-up has run
};

}  // namespace tp
