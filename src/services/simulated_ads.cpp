/*
 * Holds at most one advert, in showing_: a request fills it with a due time, and a later Update
 * empties it and raises one outcome event. CloseNow and WatchNow only set flags, so their outcome
 * also comes from the next Update.
 */
#include "services/simulated_ads.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/time/time.h"

namespace tp {

std::optional<AdsMode> adsModeFromName(std::string_view name) {
  if (name == "watch") return AdsMode::Watch;
  if (name == "close") return AdsMode::Close;
  if (name == "none") return AdsMode::None;
  return std::nullopt;
}

void SimulatedAds::ShowRewarded(std::string_view placement) {
  if (!IsRewardedAvailable()) {
    // The game checks availability first; asking anyway is answered by nothing, as a real
    // network with no fill would.
    spdlog::debug("ads: rewarded \"{}\" asked for while none is available; nothing shows", placement);
    return;
  }
  showing_ = Show{true, std::string(placement), Time::realtime + ShowSeconds, ShowSeconds};
  closeEarly_ = endNow_ = false;
}

void SimulatedAds::ShowInterstitial(std::string_view placement) {
  if (!IsInterstitialAvailable()) {
    spdlog::debug("ads: interstitial \"{}\" asked for while none is available; nothing shows", placement);
    return;
  }
  showing_ = Show{false, std::string(placement), Time::realtime + ShowSeconds, ShowSeconds};
  closeEarly_ = endNow_ = false;
}

void SimulatedAds::CloseNow() {
  if (showing_) closeEarly_ = endNow_ = true;
}

void SimulatedAds::WatchNow() {
  if (showing_) endNow_ = true;
}

void SimulatedAds::Update(double realNow) {
  if (!showing_) return;
  // With ShowSeconds 1 and a request at 10.0, a realNow of 10.4 leaves 0.6 and 11.5 is clamped to
  // 0.
  showing_->secondsLeft = static_cast<float>(std::max(0.0, showing_->dueAt - realNow));
  if (!endNow_ && (personAnswers_ || showing_->secondsLeft > 1e-4f)) return;
  // CloseNow always loses the reward. Otherwise a person's WatchNow grants it even in Close mode,
  // and without a person the mode decides.
  finish(!closeEarly_ && (personAnswers_ || mode_ != AdsMode::Close));
}

void SimulatedAds::finish(bool watched) {
  // Moved out first, because the reset destroys the placement text that the handlers receive.
  const Show done = std::move(*showing_);
  showing_.reset();  // before the events: a handler may show the next advert
  if (!done.rewarded)
    OnInterstitialShown(done.placement);
  else if (watched)
    OnRewardGranted(done.placement);
  else
    OnRewardedClosed(done.placement);
}

}  // namespace tp
