/*
 * Keeps pending calls in reusable slots and orders them with a separate heap of due times.
 * Scheduling fills a slot and pushes a heap record carrying the slot's generation. Cancelling
 * frees the slot but leaves its record in the heap, where runDue later drops it because the
 * generation no longer matches. runDue pops records in time order, then re-arms or frees the slot
 * before making the call.
 */
#include "platform/time/call_scheduler.h"

#include <algorithm>

#include "platform/time/time.h"

namespace tp {

// The standard heap puts its largest element in front, so "later" counts as smaller here and the
// earliest call surfaces. Equal times go by seq, first pushed first.
static bool dueLater(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
static auto cmp = [](const auto& a, const auto& b) { return dueLater(a, b); };

void CallScheduler::schedule(Component* c, const MethodKey& key, Thunk thunk, double delay, double period) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e.owner = c;
  e.key = key;
  e.thunk = thunk;
  e.due = Time::time + std::max(0.0, delay);
  e.period = period;
  e.firstFrame = Time::frameCount + 1;
  e.inUse = true;
  ++live_;
  push(slot);
}

void CallScheduler::push(uint32_t slot) {
  heap_.push_back({entries_[slot].due, seq_++, slot, entries_[slot].generation});
  std::push_heap(heap_.begin(), heap_.end(), cmp);
}

void CallScheduler::cancel(const Component* c) {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.inUse && e.owner == c) {
      e.inUse = false;
      // Outdates the heap record still pointing here, even once the slot is reused.
      ++e.generation;
      free_.push_back(i);
      --live_;
    }
  }
}

void CallScheduler::cancel(const Component* c, const MethodKey& key) {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.inUse && e.owner == c && e.key == key) {
      e.inUse = false;
      ++e.generation;
      free_.push_back(i);
      --live_;
    }
  }
}

bool CallScheduler::pending(const Component* c) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.inUse && e.owner == c; });
}

bool CallScheduler::pending(const Component* c, const MethodKey& key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.inUse && e.owner == c && e.key == key; });
}

void CallScheduler::runDue(double now, uint64_t frame) {
  frame_ = frame;
  // Records pushed during this run get seq phaseStart or higher, so a call that reschedules itself
  // cannot loop forever.
  const uint64_t phaseStart = seq_;
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < phaseStart) {
    std::pop_heap(heap_.begin(), heap_.end(), cmp);
    const Due d = heap_.back();
    heap_.pop_back();
    Entry& e = entries_[d.slot];
    if (!e.inUse || e.generation != d.generation) continue;
    if (e.firstFrame > frame) {  // asked for this very frame: wait for the next one
      // Keeps the old seq, so its place among equal times is unchanged.
      heap_.push_back({e.due, d.seq, d.slot, d.generation});
      std::push_heap(heap_.begin(), heap_.end(), cmp);
      break;
    }
    Component* owner = e.owner;
    const MethodKey key = e.key;
    const Thunk thunk = e.thunk;
    if (e.period >= 0) {
      // a repeating call keeps its rhythm; a period of 0 fires once per frame
      e.due = std::max(e.due + e.period, e.period > 0 ? e.due + e.period : now);
      e.firstFrame = frame + 1;
      push(d.slot);
    } else {
      e.inUse = false;
      ++e.generation;
      free_.push_back(d.slot);
      --live_;
    }
    thunk(owner, key);  // may schedule or cancel; entries_ may grow, so nothing is held across
  }
}

}  // namespace tp
