#pragma once
// AdManager: the game's one door to the advertising service. Every rewarded advert (an offer
// popup, an upgrade, the idle reward doubling…) and every interstitial is asked for here, with its
// placement name; the manager answers on the game thread through the callbacks of the request and
// reports each advert to analytics as a progression event under "Ad" and the placement (Start when
// asked, Complete when rewarded or shown, Fail when closed early or unavailable).
//
// At most one advert is in progress at a time (the service shows one at a time): a request made
// while one is up is refused as unavailable. Whichever of the service's "reward granted" and
// "advert closed" arrives first decides the request; the other is ignored. The service's outcome
// is for one placement: an outcome carrying another placement (an advert shown by someone else) is
// not this request's.
//
// The manager also keeps the advert clock: the game time of the last advert of any kind, which the
// interstitial schedule measures its interval from (InterstitialManager). It survives scene changes.
//
// For other screens (the idle reward's doubling, a showcase): ask with
//   AdManager::ShowRewardedVideoAd("IdleReward", onWatched, onFailed, onUnavailable);
// exactly one of the three runs, once, on the game thread, never inside the call except
// onUnavailable. The reward is the caller's to grant; a caller that changes saved state in
// onWatched calls Purchase::Committed() there, so the reward is on disk at the end of that frame.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/event.h"

namespace tp {

/// Adverts counted since the start of the run (the balance report reads them).
struct AdCounts {
  int rewardedAsked = 0;      ///< ShowRewardedVideoAd calls
  int rewardedShown = 0;      ///< of them, an advert came up
  int rewarded = 0;           ///< of them, watched to the end: the reward was granted
  int rewardedClosed = 0;     ///< of them, closed early: no reward
  int interstitialAsked = 0;  ///< ShowInterstitialAd calls
  int interstitialsShown = 0;
  int64_t cashGained = 0;  ///< cash the rewards brought (areas granted, cash offers, the income boost)
};

class AdManager {
 public:
  using Callback = std::function<void()>;

  static bool IsRewardedVideoAdAvailable();
  static bool IsInterstitialAdAvailable();
  /// A rewarded advert for placement `key`. Shown: later onWatched or onFailed (either may be
  /// empty). Not shown (none available, or another advert is up): onUnavailable now, if given.
  static void ShowRewardedVideoAd(std::string_view key, Callback onWatched, Callback onFailed,
                                  Callback onUnavailable = nullptr);
  /// An interstitial: later onSuccess once shown; none available: onFailed now, if given.
  static void ShowInterstitialAd(Callback onSuccess, Callback onFailed);

  /// Placement of the advert in progress or last asked for ("Interstitial" for interstitials).
  static const std::string& Key() { return key_; }
  /// An advert has been asked for and its outcome has not come yet.
  static bool IsShowing() { return pending_ != Pending::None; }
  /// Raised with the placement after every rewarded advert watched to the end.
  static inline Event<const std::string&> RewardedAdWatched;

  /// Game time (s) of the last advert of any kind or of the last ResetAdvertClock; 0 at launch.
  static double LastAdvertTime() { return lastAdvert_; }
  /// The advert clock restarts now (a rewarded advert started or ended, an interstitial ended, the
  /// tutorial opened adverts).
  static void ResetAdvertClock();

  static const AdCounts& counts() { return counts_; }
  /// Cash that a reward brought in, for the balance report.
  static void AddCashGained(int64_t amount) { counts_.cashGained += amount; }

  /// Back to no advert in progress, the clock at 0 and no counts (a new run: tests and tools).
  static void Reset();

 private:
  enum class Pending { None, Rewarded, Interstitial };
  static void subscribe(bool on);
  static void onGranted(const std::string& placement);
  static void onClosed(const std::string& placement);
  static void onInterstitial(const std::string& placement);
  static void track(int status);
  static void finish();

  static inline std::string key_;
  static inline Pending pending_ = Pending::None;
  static inline Callback onWatched_, onFailed_;
  static inline double lastAdvert_ = 0;
  static inline AdCounts counts_;
  static inline bool subscribed_ = false;
};

}  // namespace tp
