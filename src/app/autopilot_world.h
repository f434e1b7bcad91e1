#pragma once
// What the autopilot reads of the game to plan: the player, the sea's catchable fish, aquariums
// with room, the till, the cash stack and the pay-to-unlock areas. Read only: the game owns all of
// it and the autopilot changes nothing but the pointer. Parts of the game a build lacks read as
// absent (no fish, no areas), so the autopilot plays whatever the world holds.

#include <functional>
#include <string>
#include <vector>

#include "core/item_type.h"

#include "platform/scene/handle.h"
#include "platform/scene/math.h"

namespace tp {

class SceneObject;
class World;

/// Distance on the ground (x, z), ignoring height: how far the player has to walk.
inline float groundDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

/// A place the autopilot may walk to, as seen this moment.
struct PlanTarget {
  Ref<SceneObject> object;  ///< what it is (a fish, an aquarium, an area, …); null when none
  Vec3 position{0};         ///< where to stand, world metres
  float arrive = 1;         ///< metres: close enough to stand still there
  int amount = 0;           ///< areas: cash still to pay; stacks: notes held; aquariums: free room
  bool valid() const { return object.get() != nullptr; }
};

/// The target of `list` nearest to `from` on the ground, or null when the list is empty.
inline const PlanTarget* nearestTarget(const std::vector<PlanTarget>& list, const Vec3& from) {
  const PlanTarget* best = nullptr;
  float bestD = 0;
  for (const PlanTarget& t : list)
    if (const float d = groundDistance(t.position, from); !best || d < bestD) {
      bestD = d;
      best = &t;
    }
  return best;
}

/// The player as the plan needs it; `present` false when the scene has no player.
struct PlayerView {
  bool present = false;
  Vec3 position{0};
  int fishingLevel = 0;
  int load = 0;           ///< fish carried
  int capacity = 0;       ///< the backpack's capacity
  bool hooking = false;   ///< a fish is hooked and being worn down
  Vec3 hookedAt{0};       ///< the first hooked fish, when hooking
  bool canSteer = false;  ///< the character takes input (not aboard, not in a panel)
};

namespace autopilot_world {

/// The start menu is up: the first touch only dismisses it.
bool startMenuShown(World& w);
PlayerView player();
/// Cash the player holds (0 without a currency manager).
int cash();
/// Every sea fish (and every fish lying in a factory) of a level the player has reached, free (not
/// hooked); once aquariums are open, only kinds a tank still has room for beyond what the backpack
/// holds.
void catchableFish(int fishingLevel, std::vector<PlanTarget>& out);
/// When the sea holds a free fish (not hooked) of a level the player has reached whose kind `want`
/// accepts, all such fish replace `fish` (caught before any other: a special customer's kinds, a
/// legendary kind); otherwise `fish` is left alone. Returns whether they replaced it.
bool preferSeaFish(int fishingLevel, const std::function<bool(ItemType)>& want,
                   std::vector<PlanTarget>& fish);
/// Unlocked aquariums with room for a kind the player carries; amount = free room.
void aquariumsWithRoom(std::vector<PlanTarget>& out);
/// The aquarium whose pouring zone is `zone` is taking fish from the player right now.
bool pouring(const SceneObject& zone);
/// The till's stand spot when buyers wait there (amount = buyers waiting); invalid otherwise.
PlanTarget tillWithBuyers();
/// A cash stack holding notes (amount = notes' cash); the fullest when there are several.
PlanTarget stackWithNotes();
/// The cheapest visible pay-to-unlock area the player can pay something into (amount = left to pay).
PlanTarget cheapestAffordableArea(int cash);
/// What is left to pay into the area on `area` (0 when done or not an area).
int areaLeft(const SceneObject& area);
/// A pay-to-unlock area as the balance run follows it.
struct AreaView {
  std::string key;      ///< its save key: identifies it over runs
  std::string name;     ///< its object's name
  int price = 0;        ///< the full price
  int left = 0;         ///< still to pay
  bool open = false;    ///< shown and not finished: it can be paid into
  std::string shownBy;  ///< the area whose completion shows this one; "" when none does
};
void areas(std::vector<AreaView>& out);
/// Buyers served at the scene's tills so far (the heads of their queues); drops on a scene change.
int buyersServed();

/// Counts for progress and reports.
int unlockedAquariums();
int fishInTanks();
/// Whether this build knows the money road's parts (aquariums, till, stack, areas).
bool hasAquariums();

}  // namespace autopilot_world
}  // namespace tp
