/*
 * Keeps two lists of references that may go null: inQueue_ holds arrival order and decides places,
 * standing_ holds those who reached their place and decides who goes in next. Arrivals, finishes
 * and newly collected fish lead to SendWatcher, which compares watching_ with the allowance. An
 * ordinary watcher passes through AddToQueue, StandInQueue, GoForWatch(this) and
 * CustomerWatchFinished in that order; a rush watcher gets GoForWatch(nullptr) and is not counted.
 */
#include "customers/watch_queue.h"

#include <algorithm>

#include "customers/customer_manager.h"
#include "customers/customer_watcher.h"
#include "fish/aquarium_legendary.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"

namespace tp {

void WatchQueue::onCreate() {
  instance_ = this;
}

void WatchQueue::onDestroy() {
  level_.reset();
  fish_.reset();
  // A newer queue may have published itself since; it stays reachable when this one goes.
  if (instance_ == this) instance_.reset();
}

void WatchQueue::onStart() {
  // A scene without a player has nobody to show the legendary fish to: its queue stays closed.
  if (PlayerController* player = PlayerController::Instance()) {
    if (player->FishingLevel >= MinFishingLevel)
      IsQueueActive = true;
    else
      level_ = player->OnFishingLevelIncrease.subscribe(this, &WatchQueue::openAt);
  }
  // A new fish can raise the allowance when nobody arrives or finishes, so it must trigger a send
  // too.
  fish_ = Aquarium_legendary::OnFishCollect.subscribe(this, &WatchQueue::fishCollected);
}

void WatchQueue::openAt(int level) {
  if (level < MinFishingLevel) return;
  IsQueueActive = true;
  level_.reset();
}

Vec3 WatchQueue::PlacePosition(int index) const {
  const Vec3 right = object().rotation() * Vec3(1, 0, 0);
  return object().position() - right * (kPlaceSpacing * static_cast<float>(index));
}

void WatchQueue::AddToQueue(Customer_Watcher& w) {
  if (IsInRush) {
    w.GoForWatch(nullptr);
    return;
  }
  inQueue_.emplace_back(&w);
  w.UpdateQueuePos(PlacePosition(static_cast<int>(inQueue_.size())));
}

void WatchQueue::StandInQueue(Customer_Watcher& w) {
  standing_.emplace_back(&w);
  SendWatcher();
}

void WatchQueue::SendWatcher() {
  // Checked again before every watcher: one let in may finish at once (it sees nothing worth a
  // look) and so let in the next from inside GoForWatch.
  std::erase_if(standing_, [](const Ref<Customer_Watcher>& r) { return !r; });
  while (!standing_.empty() && watching_ < CustomerManager::LegendaryAquariumLimit()) {
    Customer_Watcher* w = standing_.front().get();
    standing_.erase(standing_.begin());
    std::erase_if(inQueue_, [w](const Ref<Customer_Watcher>& r) { return r.get() == w || !r; });
    // The count and both lists are settled before GoForWatch, because that call can re-enter this
    // function through CustomerWatchFinished.
    ++watching_;
    replace();
    w->GoForWatch(this);
  }
}

void WatchQueue::CustomerWatchFinished() {
  watching_ = std::max(0, watching_ - 1);
  SendWatcher();
}

void WatchQueue::Leave(Customer_Watcher& w) {
  auto same = [&w](const Ref<Customer_Watcher>& r) { return r.get() == &w || !r; };
  // Asked before the erase, which would remove the evidence; null entries match too, so their gaps
  // are closed as well.
  const bool queued = std::ranges::any_of(inQueue_, same);
  std::erase_if(inQueue_, same);
  std::erase_if(standing_, same);
  if (queued) replace();
}

void WatchQueue::replace() {
  for (size_t i = 0; i < inQueue_.size(); ++i)
    if (Customer_Watcher* w = inQueue_[i].get()) w->UpdateQueuePos(PlacePosition(static_cast<int>(i)));
}

}  // namespace tp
