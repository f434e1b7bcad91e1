#pragma once
// SimulatedAds: the local advert back end. An advert "shows" for ShowSeconds of unscaled time from the
// request (so a game that stops its clock while an advert is up still gets its outcome) and then reports its
// outcome, chosen by the mode: watch — the reward is granted; close — the player closed it early; none — no
// advert is ever available. Interstitials report "shown" at the end of the show in watch and close modes.
// Outcomes are delivered from Update, which ServicesSystem calls once per frame.
//
// Headless runs just wait for the outcome. In the window a person answers instead
// (SetPersonAnswers): the advert stays up, its countdown runs for ShowSeconds, and the window's
// overlay ends it with WatchNow() (the reward is collected, or the interstitial closed) or
// CloseNow() (skipped: no reward).

#include <optional>
#include <string>
#include <vector>

#include "services/ads_service.h"

namespace tp {

enum class AdsMode { Watch, Close, None };

/// "watch", "close" or "none"; nullopt for anything else.
std::optional<AdsMode> adsModeFromName(std::string_view name);

class SimulatedAds final : public AdsService {
 public:
  explicit SimulatedAds(AdsMode mode = AdsMode::Watch) : mode_(mode) {}

  /// What is on screen now, for the overlay.
  struct Show {
    bool rewarded = false;
    std::string placement;
    double dueAt = 0;       ///< Time::realtime of the outcome
    float secondsLeft = 0;  ///< until the outcome, unscaled seconds
  };

  bool IsRewardedAvailable() const override { return mode_ != AdsMode::None && !showing_; }
  bool IsInterstitialAvailable() const override { return mode_ != AdsMode::None && !showing_; }
  void ShowRewarded(std::string_view placement) override;
  void ShowInterstitial(std::string_view placement) override;

  /// Delivers the outcome of the advert on screen once `realNow` (Time::realtime) reaches its end.
  void Update(double realNow) override;
  const std::optional<Show>& Showing() const { return showing_; }
  void CloseNow();
  void WatchNow();

  /// True while a person in the window answers each advert: no outcome comes by itself.
  void SetPersonAnswers(bool on) { personAnswers_ = on; }
  bool PersonAnswers() const { return personAnswers_; }

  AdsMode Mode() const { return mode_; }
  void SetMode(AdsMode mode) { mode_ = mode; }

  float ShowSeconds = 1;  ///< seconds an advert stays up before its outcome (the countdown for a person)

 private:
  void finish(bool watched);

  AdsMode mode_;
  std::optional<Show> showing_;
  bool closeEarly_ = false;
  bool endNow_ = false;
  bool personAnswers_ = false;
};

}  // namespace tp
