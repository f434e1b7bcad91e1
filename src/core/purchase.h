#pragma once
// Purchase: how something the player buys becomes permanent in one piece. A purchase changes three
// things that are saved by different owners — the money (the currency), the progress of what is
// bought (a pay-to-unlock area's remaining price, an upgrade's level, a worker hired, a gate
// opened) and the purchase's effects (the fishing level a new tank gives, the next areas shown).
// The save broadcast writes whatever each owner holds in memory at that moment, so they reach the
// disk together exactly when no save can fall between them.
//
// The rule for every purchase:
// - take the money and record the progress in the same frame (a save only ever happens between
//   frames or in a save broadcast);
// - when the money is all taken but the completion waits (the last notes are still flying, an
//   opening plays first), register the completion with Pending(). Every save settles the pending
//   purchases first (runs their completions), so no save ever holds the money taken without the
//   effects;
// - complete with Complete() (or run the completion directly, then call Committed()): a save
//   follows at the end of the frame, so the purchase is on disk moments after it happens.
//
// A kill before that save loses the whole purchase (money, progress and effects are all as the
// last save had them); a kill after it loses none of it. Main thread only.

#include <functional>
#include <vector>

namespace tp {

class Purchase {
 public:
  /// The money for `owner`'s purchase has been taken; `complete` finishes it (its saved progress and
  /// effects). Replaces a pending completion of the same owner.
  static void Pending(const void* owner, std::function<void()> complete);
  /// Runs `owner`'s pending completion now, if there is one (then Committed()); else does nothing.
  static void Complete(const void* owner);
  /// Drops `owner`'s pending completion without running it (its owner is going and has settled
  /// it some other way).
  static void Forget(const void* owner);
  static bool IsPending(const void* owner);
  /// Runs every pending completion, oldest first. Called by every save before its broadcast.
  static void SettleAll();

  /// A purchase has completed: a save is wanted at the end of this frame.
  static void Committed() { saveWanted_ = true; }
  /// True once after Committed(): the caller (the autosave) saves now.
  static bool TakeSaveRequest() {
    const bool wanted = saveWanted_;
    saveWanted_ = false;
    return wanted;
  }

  /// Back to no pending purchase and no save wanted (a new run: tests and tools).
  static void Reset();

 private:
  struct Entry {
    const void* owner;
    std::function<void()> complete;
  };
  static inline std::vector<Entry> pending_;
  static inline bool saveWanted_ = false;
};

}  // namespace tp
