#pragma once
// WatchQueue: the line of watchers outside the legendary tank. Watchers join at the back and walk
// to their place; those that have reached it are let in, front first, as many at a time as the
// legendary tanks' fish allow (CustomerManager::LegendaryAquariumLimit); when one has finished
// watching the next is let in, and everyone still queueing moves up a place. In customer-rush mode
// watchers skip the line and never count against the allowance. The queue opens at
// MinFishingLevel and stays open for the rest of the scene; in a scene without a player it stays
// closed.
//
// It owns the order of the line; each watcher owns its own walk. A watcher going back to its pool
// while queueing or watching tells the queue (Leave), so the line never waits on one that is gone.
//
// Queue place i (0 = front) lies 1.5 m × i from the queue's object along its negative right axis;
// a watcher joining as the n-th of the line walks to place n (the first of an empty line to 1).

#include <vector>

#include "core/item_type.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Customer_Watcher;

class WatchQueue : public Component {
 public:
  /// The scene's queue, set at onCreate; null when the scene has none.
  static WatchQueue* Instance() { return instance_.get(); }

  // ---- authored ----
  int MaxIndex = 0;         ///< most watchers in the line, >= 0
  int MinFishingLevel = 0;  ///< the player's fishing level from which the queue is open

  static constexpr float kPlaceSpacing = 1.5f;  ///< metres between two queue places

  static void describe(Schema<WatchQueue>& s) {
    s.order(-50);  // publishes Instance() before the spawner and the registry look for it
    s.field("MaxIndex", &WatchQueue::MaxIndex).min(0);
    s.field("MinFishingLevel", &WatchQueue::MinFishingLevel).min(0);
    s.method("SendWatcher", &WatchQueue::SendWatcher);
  }

  // ---- run-time ----
  bool IsQueueActive = false;  ///< the queue is open
  bool IsInRush = false;       ///< customer-rush mode: watchers skip the line (set by the spawner)

  /// Fewer than MaxIndex watchers in the line.
  bool HasSpace() const { return static_cast<int>(inQueue_.size()) < MaxIndex; }
  /// A watcher may come: HasSpace and IsQueueActive.
  bool CanSpawnWatcher() const { return HasSpace() && IsQueueActive; }
  void SetToRush(bool rush) { IsInRush = rush; }

  /// A new watcher: in rush mode sent watching at once; otherwise to the back of the line.
  void AddToQueue(Customer_Watcher& w);
  /// The watcher reached its place for the first time.
  void StandInQueue(Customer_Watcher& w);
  /// Lets in as many standing watchers, front first, as the allowance leaves room for.
  void SendWatcher();
  /// A watcher let in has finished: its room goes to the next one.
  void CustomerWatchFinished();
  /// The watcher leaves the line without being let in (gone back to its pool); the rest move up.
  void Leave(Customer_Watcher& w);

  /// Where queue place `index` lies (world metres).
  Vec3 PlacePosition(int index) const;
  /// Watchers let in and not finished.
  int CurrentWatchCount() const { return watching_; }
  /// The line in arrival order, and those standing at their place in order of reaching it.
  const std::vector<Ref<Customer_Watcher>>& CustomersInQueue() const { return inQueue_; }
  const std::vector<Ref<Customer_Watcher>>& CustomersStadingInQueue() const { return standing_; }

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void openAt(int level);
  void fishCollected(ItemType) { SendWatcher(); }
  void replace();

  std::vector<Ref<Customer_Watcher>> inQueue_;
  std::vector<Ref<Customer_Watcher>> standing_;
  int watching_ = 0;
  Subscription level_;                      // the player's OnFishingLevelIncrease, until the queue opens
  Subscription fish_;                       // Aquarium_legendary::OnFishCollect
  static inline Ref<WatchQueue> instance_;  // weak: null once the published one is destroyed
};

}  // namespace tp
