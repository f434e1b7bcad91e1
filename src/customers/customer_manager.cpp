/*
 * Keeps the shared books that decide who may come and where they stand. Tank announcements reach
 * class-wide handlers, which update the lists of whichever registry is current. Stands are picked
 * at random from those lists, and watch points are handed out in turn from a shuffled one. The
 * counters are static and outlive a registry: the scene-change reset, not its destruction, sets
 * them to 0. FollowAquariums has to run before tanks announce themselves, or the lists miss them.
 */
#include "customers/customer_manager.h"

#include <algorithm>
#include <cassert>

#include <spdlog/spdlog.h>

#include "core/level_load.h"
#include "customers/cashier.h"
#include "customers/watch_queue.h"
#include "fish/aquarium.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"

namespace tp {

void CustomerManager::onCreate() {
  instance_ = this;
}

void CustomerManager::onStart() {
  Queue = WatchQueue::Instance();
  // A free handler: the counters are class-wide, so the reset does not depend on this registry.
  if (!sceneChange_.active())
    sceneChange_ = LevelLoad::OnSceneChange.subscribe(&CustomerManager::ResetCounters);
}

void CustomerManager::onDestroy() {
  sceneChange_.reset();
  // Another registry may already have published itself, so only the one still published clears the
  // pointer.
  if (instance_ == this) instance_.reset();
}

void CustomerManager::ResetCounters() {
  ++ResetEpoch;
  Aquarium::ResetTally();  // FishCount is the tanks' tally
  FishRequestCount = CurrentBuyerCount = BuyerTotalLimit = BuyerWait = 0;
}

void CustomerManager::FollowAquariums() {
  // The static's initialiser runs once, so repeated calls add no second set of handlers. The
  // handlers look up Instance() at each announcement and so carry over from one scene's registry
  // to the next.
  static const bool following = [] {
    static int owner;  // identifies the class-wide handlers below
    Aquarium::OnFilled.add(&owner, [](Aquarium& a) {
      if (CustomerManager* registry = Instance()) registry->AddAquarium(a);
    });
    Aquarium::OnEmptied.add(&owner, [](Aquarium& a) {
      if (CustomerManager* registry = Instance()) registry->RemoveAquarium(a);
    });
    Aquarium::OnUnlocked.add(&owner, [](Aquarium& a) {
      if (CustomerManager* registry = Instance()) registry->AddUnlocked(a);
      // Raised even when no registry exists, because the limit is class-wide.
      IncreaseBuyerLimit();
    });
    return true;
  }();
  (void)following;
}

int CustomerManager::AvailableFishCount() {
  return FishCount - FishRequestCount;
}

bool CustomerManager::CanSpawnBuyer() {
  return AvailableFishCount() > 0 && CurrentBuyerCount < BuyerTotalLimit;
}

bool CustomerManager::CanSpawnWatcher() const {
  WatchQueue* q = Queue.get();
  if (!q) q = WatchQueue::Instance();
  return q && q->CanSpawnWatcher();
}

bool CustomerManager::CanSpawnSpecial() const {
  return AllAquariums.size() > 2;
}

std::vector<Ref<Aquarium>>& CustomerManager::listOf(bool Filled) {
  auto& list = Filled ? FilledAquariums : AllAquariums;
  // Refs to destroyed tanks are dropped on each access, so GetStand can dereference whatever it
  // picks.
  std::erase_if(list, [](const Ref<Aquarium>& a) { return !a; });
  return list;
}

bool CustomerManager::HasStand(bool Filled) {
  return !listOf(Filled).empty();
}

StandPoint CustomerManager::GetStand(bool Filled) {
  auto& list = listOf(Filled);
  assert(!list.empty() && "GetStand on an empty list: ask HasStand first");
  if (list.empty()) return {};
  return list[Random::range(0, static_cast<int>(list.size()))]->GetStandPoint();
}

namespace {
void addOnce(std::vector<Ref<Aquarium>>& list, Aquarium& a) {
  if (std::find(list.begin(), list.end(), &a) == list.end()) list.emplace_back(&a);
}
}  // namespace

void CustomerManager::AddAquarium(Aquarium& a) {
  addOnce(FilledAquariums, a);
}

void CustomerManager::RemoveAquarium(Aquarium& a) {
  std::erase_if(FilledAquariums, [&](const Ref<Aquarium>& r) { return !r || r.get() == &a; });
}

void CustomerManager::AddUnlocked(Aquarium& a) {
  addOnce(AllAquariums, a);
}

void CustomerManager::IncreaseBuyerLimit() {
  BuyerTotalLimit += 3;
}

void CustomerManager::SetWatchStand(const std::vector<StandPoint>& points) {
  WatchPoints.clear();
  nextWatch_ = 0;
  std::vector<StandPoint> left = points;
  while (!left.empty()) {
    // The upper bound is exclusive, so i is a valid index. Moving each pick out of `left` uses
    // every point exactly once.
    const int i = Random::range(0, static_cast<int>(left.size()));
    WatchPoints.push_back(left[i]);
    left.erase(left.begin() + i);
  }
}

StandPoint CustomerManager::GetStand_Watch() {
  if (WatchPoints.empty()) {
    spdlog::warn(
        "CustomerManager on \"{}\": a watcher asked for a watch point but the scene has none "
        "(add a CustomerStandPoint_Watch with Points)",
        object().name());
    return {};
  }
  // Wraps before reading: three points go out as 0, 1, 2, 0.
  if (nextWatch_ >= WatchPoints.size()) nextWatch_ = 0;
  return WatchPoints[nextWatch_++];
}

}  // namespace tp
