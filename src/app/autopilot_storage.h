#pragma once
// What the autopilot reads of the storages: one worth walking into (golden fish waiting, or fish
// the backpack has room for), where to stand so that the storage's zone sees the player arrive, and
// the content of every storage for the balance run. Read only, like autopilot_world.h.

#include <string>
#include <vector>

#include "app/autopilot_plan.h"
#include "app/autopilot_world.h"

namespace tp {

namespace autopilot_storage {

/// The storage worth fetching from now: it holds golden fish (they need no room in the backpack)
/// or fish the backpack has room for, at least `kWorthFetching` of them or half its capacity,
/// whichever is less (a full storage always). amount = fish the player would take. Invalid when
/// none. `stepOff` is set when the player already stands in its zone with nothing being handed
/// over: a storage hands out only to a player walking in, so the player must step out first.
PlanTarget storageToFetch(const PlayerView& p, bool& stepOff);
/// The plan's fetch goal: the storage being fetched from is kept while it has fish for the player,
/// else the storage to fetch from now; any other kind (Idle) when there is none.
Goal fetchGoal(const PlayerView& p, const Goal& current);
/// Fish still to take from the storage on `storage` the player could carry; 0 when none.
int fishToTake(const SceneObject& storage, const PlayerView& p);

/// Fewest fish worth a walk to a storage that is not at least half full.
inline constexpr int kWorthFetching = 5;
/// Metres along +x from a storage's zone that a player standing in it unserved steps off to.
inline constexpr float kStepOffMetres = 3.0f;
/// Metres from a storage's zone, or from its step-off point, within which the player is there.
inline constexpr float kFetchArrive = 0.6f;
/// A player `d` metres from the zone who has been stepping off is still on the way out: short of
/// the step-off point's arrive radius, with a little margin, so that one who stopped anywhere within
/// that radius walks back in rather than standing there for good.
bool stillSteppingOff(float d);

/// One storage as the balance run follows it.
struct StorageView {
  std::string key;   ///< its save key
  std::string name;  ///< its object's name
  int fish = 0;      ///< fish held
  int capacity = 0;
  bool open = false;  ///< unlocked (switched on)
};
void storages(std::vector<StorageView>& out);

}  // namespace autopilot_storage
}  // namespace tp
