#pragma once
// AdsService: rewarded and interstitial adverts. The service owns whether an advert can show and
// what the player did with it; the game asks, shows with a placement name and hears back through
// three events, always on the game thread (from the frame loop, never inside the Show call).

#include <string>
#include <string_view>

#include "platform/scene/event.h"

namespace tp {

class AdsService {
 public:
  virtual ~AdsService() = default;

  virtual bool IsRewardedAvailable() const = 0;
  virtual bool IsInterstitialAvailable() const = 0;
  /// Shows a rewarded advert; later exactly one of OnRewardGranted or OnRewardedClosed follows
  /// (none when nothing could show).
  virtual void ShowRewarded(std::string_view placement) = 0;
  /// Shows an interstitial; OnInterstitialShown follows once it is over.
  virtual void ShowInterstitial(std::string_view placement) = 0;

  /// Called once per frame by ServicesSystem, with Time::realtime: outcomes are delivered from
  /// here, so handlers always run on the game thread inside the frame loop.
  virtual void Update(double /*realNow*/) {}

  /// The player watched the rewarded advert to the end: grant the reward. Carries the placement.
  Event<const std::string&> OnRewardGranted;
  /// The player closed the rewarded advert early: no reward.
  Event<const std::string&> OnRewardedClosed;
  /// An interstitial was shown.
  Event<const std::string&> OnInterstitialShown;
};

}  // namespace tp
