#pragma once
// InterstitialManager (link): the one question the money parts ask of the interstitial scheduler —
// "a good moment for an advert has come (a cash pile was emptied), consider one now".
//
// Stand-in until the interstitial scheduler lands: CheckInterstitial does nothing but count the
// requests, so callers keep their call site (InterstitialManager::CheckInterstitial()).

namespace tp {

class InterstitialManager {
 public:
  /// Consider showing an interstitial now. Stand-in: counts the request only.
  static void CheckInterstitial() { ++Requests; }
  /// Requests since the start of the run (tests and tools read it).
  static inline int Requests = 0;
};

}  // namespace tp
