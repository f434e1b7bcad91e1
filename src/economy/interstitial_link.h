#pragma once
// InterstitialManager (link): the one question the money parts ask of the interstitial scheduler —
// "a good moment for an advert has come (a cash pile was emptied), consider one now".
//
// and, from the tutorial sequencer, "the tutorial has just opened adverts: start the wait again".
//
// Stand-in until the interstitial scheduler lands: both calls do nothing but count, so callers keep
// their call sites (InterstitialManager::CheckInterstitial(), InterstitialManager::ResetTimer()).

namespace tp {

class InterstitialManager {
 public:
  /// Consider showing an interstitial now. Stand-in: counts the request only.
  static void CheckInterstitial() { ++Requests; }
  /// Restart the wait before the next interstitial. Stand-in: counts the call only.
  static void ResetTimer() { ++TimerResets; }
  /// Requests since the start of the run (tests and tools read it).
  static inline int Requests = 0;
  /// Timer restarts since the start of the run.
  static inline int TimerResets = 0;
};

}  // namespace tp
