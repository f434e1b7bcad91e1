/*
 * Runs coroutines in numbered record slots and resumes each when its wait is over. start fills a
 * slot and runs the routine to its first pause; there an awaitable calls a wait method, which
 * marks the record and, except when waiting for a child, queues a ticket of slot and generation.
 * The frame phases check tickets with current and pass the valid ones to resume. Ending a routine
 * bumps its slot's generation, so tickets still queued go stale and are dropped when reached.
 * Starting a routine can grow records_, so no reference into it may be kept across a resume.
 */
#include "platform/time/routine_scheduler.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>
#include <new>

#include "platform/time/time.h"

namespace tp {

// ---- frame pool: coroutine frames are recycled by size class (64-byte steps up to 2 KiB) ----
namespace {
constexpr std::size_t kStep = 64, kClasses = 32;
struct FramePool {
  std::vector<void*> free[kClasses];
  ~FramePool() {
    for (auto& list : free)
      for (void* p : list) ::operator delete(p);
  }
};
FramePool& framePool() {
  static FramePool pool;
  return pool;
}
std::size_t sizeClass(std::size_t size) {
  // Rounds up: 100 bytes give (100 + 63) / 64 = 2, a 128-byte block.
  return (size + kStep - 1) / kStep;
}
}  // namespace

void* TimedRoutine::promise_type::operator new(std::size_t size) {
  const std::size_t c = sizeClass(size);
  if (c < kClasses) {
    auto& list = framePool().free[c];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    // Takes the full class size, not `size`, because the block may later serve a larger frame of
    // the same class.
    return ::operator new(c* kStep);
  }
  return ::operator new(size);
}

// Pooled blocks stay allocated until the program ends. `size` must equal the one given to operator
// new, so that both pick the same list.
void TimedRoutine::promise_type::operator delete(void* p, std::size_t size) {
  const std::size_t c = sizeClass(size);
  if (c < kClasses) {
    framePool().free[c].push_back(p);
    return;
  }
  ::operator delete(p);
}

// ---- awaitables ----
static RoutineScheduler& schedulerOf(TimedRoutine::Handle h) {
  assert(h.promise().scheduler && "a TimedRoutine must be started with startRoutine before it waits");
  return *h.promise().scheduler;
}

void NextFrameAwait::await_suspend(TimedRoutine::Handle h) const {
  schedulerOf(h).waitNextFrame(h.promise().slot);
}
void EndOfFrameAwait::await_suspend(TimedRoutine::Handle h) const {
  schedulerOf(h).waitEndOfFrame(h.promise().slot);
}
void SecondsAwait::await_suspend(TimedRoutine::Handle h) const {
  schedulerOf(h).waitSeconds(h.promise().slot, seconds, realtime);
}
void detail::suspendPolling(TimedRoutine::Handle h, bool (*poll)(void*), void* ctx) {
  schedulerOf(h).waitPoll(h.promise().slot, poll, ctx);
}
// The child's frame passes to the scheduler through release(). A false result tells the language
// to carry on with the parent without pausing it.
bool TimedRoutine::await_suspend(Handle parent) {
  return schedulerOf(parent).waitChild(parent.promise().slot, release());
}

// ---- scheduler ----
RoutineScheduler::RoutineScheduler() {
  records_.reserve(256);
  nextFrame_.reserve(256);
  nextFrameWork_.reserve(256);
}

// Destroys the frames directly instead of through finish, so no owner link is touched and the
// owners need not exist any more.
RoutineScheduler::~RoutineScheduler() {
  for (uint32_t i = 0; i < records_.size(); ++i)
    if (records_[i].inUse && records_[i].h) records_[i].h.destroy();
}

uint32_t RoutineScheduler::allocate(TimedRoutine::Handle h, RoutineOwnerLink& owner, const Component* c,
                                    uint32_t parent) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[slot];
  // The generation survives the reset; otherwise old handles and tickets for this slot would match
  // its new routine.
  const uint32_t gen = r.generation;
  r = Record{};
  r.generation = gen;
  r.h = h;
  r.owner = &owner;
  r.component = c;
  r.parent = parent;
  r.inUse = true;
  // link at the head of the owner's list
  r.next = owner.head;
  if (owner.head != kNone) records_[owner.head].prev = slot;
  owner.head = slot;
  h.promise().scheduler = this;
  h.promise().slot = slot;
  ++live_;
  return slot;
}

RoutineHandle RoutineScheduler::start(TimedRoutine routine, RoutineOwnerLink& owner, const Component* c) {
  auto h = routine.release();
  if (!h) return {};
  const uint32_t slot = allocate(h, owner, c, kNone);
  const uint32_t gen = records_[slot].generation;
  resume(slot);
  // The first run may already have ended the routine and its slot may have been taken again, so
  // inUse alone does not prove that this routine still lives.
  if (records_[slot].inUse && records_[slot].generation == gen) return {slot, gen};
  return {};
}

void RoutineScheduler::resume(uint32_t slot) {
  // Resumes nest when a routine starts another or awaits a child, so the outer scheduler is put
  // back afterwards.
  RoutineScheduler* previous = active_;
  active_ = this;
  {
    Record& r = records_[slot];
    r.wait = Wait::None;
    r.running = true;
    auto h = r.h;
    h.resume();
  }
  Record& r = records_[slot];  // the vector may have grown
  r.running = false;
  active_ = previous;
  if (r.h.done() || r.stopRequested) {
    // An error is only logged here; a parent awaiting this routine is resumed below just as after
    // a normal end.
    if (r.h.done() && r.h.promise().error) {
      try {
        std::rethrow_exception(r.h.promise().error);
      } catch (const std::exception& e) {
        spdlog::error("a routine ended with an error: {}", e.what());
      } catch (...) {
        spdlog::error("a routine ended with an unknown error");
      }
    }
    // Both values are read before the slot is freed, since it can then be reused.
    const bool stopped = r.stopRequested;
    const uint32_t parent = r.parent;
    if (stopped)
      destroyTree(slot);
    else
      finish(slot);
    // a child that ran to its end hands control back to the routine awaiting it
    if (!stopped && parent != kNone && records_[parent].inUse && records_[parent].wait == Wait::Child) {
      records_[parent].child = kNone;
      // a parent still inside its await (the child ended at once) simply does not pause
      if (!records_[parent].running) resume(parent);
    }
  }
}

void RoutineScheduler::finish(uint32_t slot) {
  Record& r = records_[slot];
  if (!r.inUse) return;
  if (r.h) r.h.destroy();
  r.h = {};
  if (r.prev != kNone)
    records_[r.prev].next = r.next;
  else if (r.owner)
    r.owner->head = r.next;
  if (r.next != kNone) records_[r.next].prev = r.prev;
  r.inUse = false;
  ++r.generation;  // every ticket and handle of this slot is now stale
  r.wait = Wait::None;
  free_.push_back(slot);
  --live_;
}

void RoutineScheduler::destroyTree(uint32_t slot) {
  const uint32_t child = records_[slot].child;
  if (child != kNone && records_[child].inUse && records_[child].parent == slot) {
    // Cutting the link first matters when the child is running: it is only flagged now and ends
    // later, when the parent's slot may hold another routine.
    records_[child].parent = kNone;
    stop({child, records_[child].generation});
  }
  finish(slot);
}

void RoutineScheduler::stop(RoutineHandle h) {
  if (!running(h)) return;
  Record& r = records_[h.slot];
  if (r.running) {  // stopping itself (or an ancestor stopping while the routine runs): end at its next pause
    r.stopRequested = true;
    return;
  }
  // a stopped child wakes nobody; a stopped parent takes its child with it
  if (r.parent != kNone && records_[r.parent].inUse && records_[r.parent].child == h.slot)
    records_[r.parent].child = kNone;
  destroyTree(h.slot);
}

void RoutineScheduler::stopAll(RoutineOwnerLink& owner) {
  while (owner.head != kNone) {
    const uint32_t s = owner.head;
    if (records_[s].running) {
      // a routine deactivating its own object: it ends at its next pause; unlink it now
      records_[s].stopRequested = true;
      Record& r = records_[s];
      owner.head = r.next;
      if (r.next != kNone) records_[r.next].prev = kNone;
      r.prev = r.next = kNone;
      // With no owner and no neighbours, finish later leaves the list alone. Otherwise it would
      // overwrite owner.head and lose routines started in the meantime.
      r.owner = nullptr;
      continue;
    }
    stop({s, records_[s].generation});
  }
}

void RoutineScheduler::stopAllOf(RoutineOwnerLink& owner, const Component* component) {
  uint32_t s = owner.head;
  while (s != kNone) {
    // Read before stop unlinks s. A child is linked at the head after its parent, so stopping a
    // parent takes down only entries this loop has already passed.
    const uint32_t next = records_[s].next;
    if (records_[s].component == component) stop({s, records_[s].generation});
    s = next;
  }
}

bool RoutineScheduler::running(RoutineHandle h) const {
  return h.valid() && h.slot < records_.size() && records_[h.slot].inUse &&
         records_[h.slot].generation == h.generation && !records_[h.slot].stopRequested;
}

void RoutineScheduler::waitNextFrame(uint32_t slot) {
  records_[slot].wait = Wait::NextFrame;
  nextFrame_.push_back({slot, records_[slot].generation});
}
void RoutineScheduler::waitEndOfFrame(uint32_t slot) {
  records_[slot].wait = Wait::EndOfFrame;
  endOfFrame_.push_back({slot, records_[slot].generation});
}
void RoutineScheduler::waitSeconds(uint32_t slot, double s, bool realtime) {
  records_[slot].wait = realtime ? Wait::RealTime : Wait::Time;
  const double now = realtime ? Time::realtime : Time::time;
  // At time 10 a wait of 2.5 gets wake 12.5 and resumes in the first phase whose time is at least
  // that. seq_ keeps equal wake times in the order they were begun.
  pushTimed(realtime ? realTimed_ : timed_, {now + s, seq_++, {slot, records_[slot].generation}});
}
void RoutineScheduler::waitPoll(uint32_t slot, bool (*poll)(void*), void* ctx) {
  Record& r = records_[slot];
  r.wait = Wait::Poll;
  r.poll = poll;
  r.pollCtx = ctx;
  polled_.push_back({slot, r.generation});
}
bool RoutineScheduler::waitChild(uint32_t parentSlot, TimedRoutine::Handle child) {
  Record& p = records_[parentSlot];
  p.wait = Wait::Child;
  // Owner and component are copied out because allocate may grow records_ and leave `p` dangling.
  RoutineOwnerLink* owner = p.owner;
  const Component* comp = p.component;
  static RoutineOwnerLink orphan;  // a parent already unlinked by its object's deactivation
  const uint32_t c = allocate(child, owner ? *owner : orphan, comp, parentSlot);
  records_[parentSlot].child = c;
  resume(c);  // the child runs at once to its first pause
  // resume clears this field when the child has run to its end. It does not resume the parent,
  // which is still marked running, so the false result lets it go on. Otherwise the parent has no
  // ticket and waits for the child's last resume to wake it.
  if (records_[parentSlot].child == kNone) {
    records_[parentSlot].wait = Wait::None;
    return false;
  }
  return true;
}

bool RoutineScheduler::current(const Ticket& t, Wait w) const {
  const Record& r = records_[t.slot];
  return r.inUse && r.generation == t.generation && r.wait == w && !r.stopRequested;
}

// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest wake there: of 3 and 5, 3 comes first.
static bool wakesLater(const auto& a, const auto& b) {
  return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
}

void RoutineScheduler::pushTimed(std::vector<Timed>& heap, Timed t) {
  heap.push_back(t);
  std::push_heap(heap.begin(), heap.end(), [](const Timed& a, const Timed& b) { return wakesLater(a, b); });
}

void RoutineScheduler::resumeTimed(std::vector<Timed>& heap, double now, Wait kind) {
  // Without this limit a routine that keeps waiting 0 seconds would be resumed for ever within one
  // frame.
  const uint64_t phaseStart = seq_;  // waits begun during this phase belong to a later frame
  auto cmp = [](const Timed& a, const Timed& b) { return wakesLater(a, b); };
  while (!heap.empty() && heap.front().wake <= now && heap.front().seq < phaseStart) {
    std::pop_heap(heap.begin(), heap.end(), cmp);
    // The entry is copied and removed before resuming, because the routine may push a new wait
    // onto this same heap.
    const Ticket t = heap.back().t;
    heap.pop_back();
    if (current(t, kind)) resume(t.slot);
  }
}

void RoutineScheduler::resumeFrameWaiters(double time, double realtime) {
  // Swapping lets resumed routines queue for the next frame without changing the list being
  // walked.
  nextFrameWork_.swap(nextFrame_);
  for (const Ticket& t : nextFrameWork_)
    if (current(t, Wait::NextFrame)) resume(t.slot);
  nextFrameWork_.clear();

  resumeTimed(timed_, time, Wait::Time);
  resumeTimed(realTimed_, realtime, Wait::RealTime);

  // Routines resumed earlier in this call that began to poll are already in polled_, so their
  // condition is tested in this same frame. Unmet ones are queued again for the next.
  polledWork_.swap(polled_);
  for (const Ticket& t : polledWork_) {
    if (!current(t, Wait::Poll)) continue;
    Record& r = records_[t.slot];
    if (r.poll(r.pollCtx))
      resume(t.slot);
    else
      polled_.push_back(t);
  }
  polledWork_.clear();
}

void RoutineScheduler::resumeEndOfFrame() {
  // A routine that waits for the end of the frame again lands in the other list and resumes at the
  // next call.
  endOfFrameWork_.swap(endOfFrame_);
  for (const Ticket& t : endOfFrameWork_)
    if (current(t, Wait::EndOfFrame)) resume(t.slot);
  endOfFrameWork_.clear();
}

}  // namespace tp
