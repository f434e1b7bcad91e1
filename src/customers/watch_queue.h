#pragma once
// WatchQueue: the queue of watchers waiting to look at the legendary tank; the spawner asks it
// whether another watcher may come and switches it into rush mode during the customer-rush boost.
// Stand-in until the watchers and their queue land: it keeps the queue's published state and its
// answers for a scene that has no active legendary tank — no watcher may come (IsQueueActive
// stays false until the legendary tank switches the queue on, which nothing does yet).

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class WatchQueue : public Component {
 public:
  /// The scene's queue, set at onCreate; null when the scene has none.
  static WatchQueue* Instance() { return instance_.get(); }

  // ---- authored ----
  int MaxIndex = 0;  ///< most watchers queueing at once, >= 0

  // ---- run-time ----
  bool IsQueueActive = false;  ///< the legendary tank has fish to watch; false until it says so
  bool IsInRush = false;       ///< customer-rush mode: watchers skip the queue (set by the spawner)
  int QueueCount = 0;          ///< watchers queueing now

  /// Fewer than MaxIndex watchers queue.
  bool HasSpace() const { return QueueCount < MaxIndex; }
  /// A watcher may come: HasSpace and IsQueueActive.
  bool CanSpawnWatcher() const { return HasSpace() && IsQueueActive; }
  void SetToRush(bool rush) { IsInRush = rush; }

  static void describe(Schema<WatchQueue>& s) {
    s.order(-50);  // publishes Instance() before the spawner and the registry look for it
    s.field("MaxIndex", &WatchQueue::MaxIndex);
  }
  void onCreate() override { instance_ = this; }
  void onDestroy() override {
    if (instance_ == this) instance_.reset();
  }

 private:
  static inline Ref<WatchQueue> instance_;  // weak: null once the published one is destroyed
};

}  // namespace tp
