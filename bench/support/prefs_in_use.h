#pragma once
// PrefsInUse: a memory store handed to Prefs for as long as it lives, for a benchmark's world to
// save into. Destroyed, it hands Prefs back to its internal store if it is still the one in use,
// so that no later world (the next fixture, or the last one's teardown) writes into a store
// already gone.

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_store.h"

namespace tp::bench {

struct PrefsInUse {
  MemoryPrefStore store;

  PrefsInUse() { Prefs::use(&store); }
  ~PrefsInUse() {
    if (&Prefs::current() == &store) Prefs::use(nullptr);
  }
  PrefsInUse(const PrefsInUse&) = delete;
  PrefsInUse& operator=(const PrefsInUse&) = delete;
};

}  // namespace tp::bench
