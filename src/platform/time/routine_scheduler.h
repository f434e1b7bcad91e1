#pragma once
// Keeps every suspended TimedRoutine and resumes it at its moment in the frame: next-frame, timed
// and polled waiters in one phase after the ticks, end-of-frame waiters after drawing. Each routine
// belongs to an owner (the object it was started on); the owner's link threads through its
// routines so stopping them all on deactivation costs only that owner's routines.

#include <cstdint>
#include <vector>

#include "platform/time/routine.h"

namespace tp {

class Component;

/// Embedded in each owner: the head of its list of running routines.
struct RoutineOwnerLink {
  uint32_t head = UINT32_MAX;
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs `routine` at once up to its first suspension; an already finished routine gets an
  /// invalid handle. `component` is remembered so that a component can stop only its own.
  RoutineHandle start(TimedRoutine routine, RoutineOwnerLink& owner, const Component* component);
  /// Ends the routine (and any child it awaits). Safe from inside the routine itself and on a
  /// handle whose routine has already ended.
  void stop(RoutineHandle h);
  void stopAll(RoutineOwnerLink& owner);
  void stopAllOf(RoutineOwnerLink& owner, const Component* component);
  bool running(RoutineHandle h) const;

  /// Resumes routines waiting for the next frame, for seconds that have passed, or for a condition.
  void resumeFrameWaiters(double time, double realtime);
  void resumeEndOfFrame();
  size_t count() const { return live_; }

  // Called by the awaitables of the routine that is running now.
  void waitNextFrame(uint32_t slot);
  void waitEndOfFrame(uint32_t slot);
  void waitSeconds(uint32_t slot, double seconds, bool realtime);
  void waitPoll(uint32_t slot, bool (*poll)(void*), void* ctx);
  /// Starts `child`; false when it already ended, so the parent goes on without pausing.
  bool waitChild(uint32_t parentSlot, TimedRoutine::Handle child);

  /// The scheduler whose routine is being resumed or started right now (for the awaitables).
  static RoutineScheduler* active() { return active_; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  enum class Wait : uint8_t { None, NextFrame, EndOfFrame, Time, RealTime, Poll, Child };
  struct Record {
    TimedRoutine::Handle h;
    RoutineOwnerLink* owner = nullptr;
    const Component* component = nullptr;
    uint32_t generation = 1;
    uint32_t prev = kNone, next = kNone;  // in the owner's list
    uint32_t parent = kNone, child = kNone;
    Wait wait = Wait::None;
    bool inUse = false, running = false, stopRequested = false;
    bool (*poll)(void*) = nullptr;
    void* pollCtx = nullptr;
  };
  struct Ticket {
    uint32_t slot, generation;
  };
  struct Timed {
    double wake;
    uint64_t seq;
    Ticket t;
  };

  uint32_t allocate(TimedRoutine::Handle h, RoutineOwnerLink& owner, const Component* c, uint32_t parent);
  void resume(uint32_t slot);
  void finish(uint32_t slot);
  void destroyTree(uint32_t slot);
  bool current(const Ticket& t, Wait w) const;
  void pushTimed(std::vector<Timed>& heap, Timed t);
  void resumeTimed(std::vector<Timed>& heap, double now, Wait kind);

  std::vector<Record> records_;
  std::vector<uint32_t> free_;
  std::vector<Ticket> nextFrame_, nextFrameWork_;
  std::vector<Ticket> endOfFrame_, endOfFrameWork_;
  std::vector<Ticket> polled_, polledWork_;
  std::vector<Timed> timed_, realTimed_;
  uint64_t seq_ = 0;
  size_t live_ = 0;
  static inline RoutineScheduler* active_ = nullptr;
};

}  // namespace tp
