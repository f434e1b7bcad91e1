/*
 * Carries one advert request at a time from asking to outcome. A Show call checks availability,
 * stores key_, the callbacks and pending_, attaches the service handlers and only then starts the
 * advert. onGranted, onClosed and onInterstitial accept an outcome only if it matches both
 * pending_ and key_; they move the callback out, call finish to return to idle and then run it. A
 * refused request is answered inside the Show call.
 */
#include "services/ad_manager.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "platform/time/time.h"
#include "services/ads_service.h"
#include "services/analytics_service.h"
#include "services/services.h"

namespace tp {

namespace {

constexpr int kStart = 1, kComplete = 2, kFail = 3;
// Only the address matters: it is the key under which subscribe adds and removes the handlers.
const char kAdOwner = 0;  // the manager's handlers on the service's events

}  // namespace

bool AdManager::IsRewardedVideoAdAvailable() {
  return !IsShowing() && Services::ads().IsRewardedAvailable();
}

bool AdManager::IsInterstitialAdAvailable() {
  return !IsShowing() && Services::ads().IsInterstitialAvailable();
}

void AdManager::ResetAdvertClock() {
  lastAdvert_ = Time::time;
}

void AdManager::track(int status) {
  if (key_.empty()) return;
  Services::analytics().ProgressionEvent(status, {"Ad", key_}, 0);
}

void AdManager::subscribe(bool on) {
  AdsService& ads = Services::ads();
  // Removing first means a repeated subscribe(true) leaves one handler of the manager on each
  // event, not two.
  ads.OnRewardGranted.remove(&kAdOwner);
  ads.OnRewardedClosed.remove(&kAdOwner);
  ads.OnInterstitialShown.remove(&kAdOwner);
  subscribed_ = on;
  if (!on) return;
  ads.OnRewardGranted.add(&kAdOwner, [](const std::string& p) { onGranted(p); });
  ads.OnRewardedClosed.add(&kAdOwner, [](const std::string& p) { onClosed(p); });
  ads.OnInterstitialShown.add(&kAdOwner, [](const std::string& p) { onInterstitial(p); });
}

void AdManager::ShowRewardedVideoAd(std::string_view key, Callback onWatched, Callback onFailed,
                                    Callback onUnavailable) {
  ResetAdvertClock();  // a rewarded advert postpones every interstitial
  ++counts_.rewardedAsked;
  const bool available = IsRewardedVideoAdAvailable();
  if (!available && IsShowing()) {
    // Another advert is up: this request is refused without touching the one in progress.
    if (onUnavailable) onUnavailable();
    return;
  }
  // Written only after the busy check: outcomes are matched against key_, so overwriting it while
  // an advert is up would make that advert's outcome be ignored.
  key_ = std::string(key);
  track(kStart);
  if (!available) {
    if (onUnavailable) onUnavailable();
    track(kFail);
    return;
  }
  onWatched_ = std::move(onWatched);
  onFailed_ = std::move(onFailed);
  pending_ = Pending::Rewarded;
  ++counts_.rewardedShown;
  subscribe(true);
  Services::ads().ShowRewarded(key_);
}

void AdManager::ShowInterstitialAd(Callback onSuccess, Callback onFailed) {
  ++counts_.interstitialAsked;
  if (IsShowing()) {
    if (onFailed) onFailed();
    return;
  }
  key_ = "Interstitial";
  track(kStart);
  if (!IsInterstitialAdAvailable()) {
    if (onFailed) onFailed();
    track(kFail);
    return;
  }
  onWatched_ = std::move(onSuccess);
  // Once an interstitial has started, no path here reports its failure, so onFailed is dropped;
  // onSuccess waits in onWatched_, the slot rewarded adverts use too.
  onFailed_ = nullptr;
  pending_ = Pending::Interstitial;
  subscribe(true);
  Services::ads().ShowInterstitial(key_);
}

void AdManager::finish() {
  pending_ = Pending::None;
  subscribe(false);
  ResetAdvertClock();  // never an interstitial right after an advert
}

void AdManager::onGranted(const std::string& placement) {
  if (pending_ != Pending::Rewarded || placement != key_) return;
  // Moved to a local because the callback may start another request, which fills onWatched_ again.
  Callback done = std::move(onWatched_);
  onFailed_ = nullptr;
  finish();  // before the callback: it may ask for the next advert
  ++counts_.rewarded;
  // The kill tests find the frame a reward is granted in (and saved at the end of) by this line.
  spdlog::debug("advert reward granted: {} in frame {}", placement, Time::frameCount);
  if (done) done();
  if (!RewardedAdWatched.empty()) RewardedAdWatched(placement);
  track(kComplete);
}

void AdManager::onClosed(const std::string& placement) {
  if (pending_ != Pending::Rewarded || placement != key_) return;
  Callback failed = std::move(onFailed_);
  onWatched_ = nullptr;
  finish();
  ++counts_.rewardedClosed;
  if (failed) failed();
  track(kFail);
}

void AdManager::onInterstitial(const std::string& placement) {
  if (pending_ != Pending::Interstitial || placement != key_) return;
  Callback done = std::move(onWatched_);
  finish();
  ++counts_.interstitialsShown;
  if (done) done();
  track(kComplete);
}

void AdManager::Reset() {
  if (subscribed_) subscribe(false);
  pending_ = Pending::None;
  onWatched_ = onFailed_ = nullptr;
  key_.clear();
  lastAdvert_ = 0;
  counts_ = {};
  // Listeners are dropped too, so whoever needs this event must subscribe again after a Reset.
  RewardedAdWatched.clear();
}

}  // namespace tp
