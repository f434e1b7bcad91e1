#pragma once
// IdleRewardScreen: cash for the time the player was away. At the first touch of the first world
// scene of a run (the UI manager's Initiate), the minutes since "exitTime" walk the authored
// reward steps; a positive sum plus a small random bonus is offered on the panel, which itemises
// how long the player was gone and what came in: the cash, and the golden fish the world's nets
// (FishGatherer) caught up on, which already wait in their storages. Collecting flies the cash to the counter
// in a burst of about ten payments, one per frame. The screen is offered at most once per run.
//
// Owns "exitTime" (text, LocalDateTime::toText form): written when the screen goes away (scene
// change, shutdown), when the game is paused and when it quits. A clock moved back before
// "exitTime" earns nothing and says so once per run in the log.
//
// Credited once: the moment an amount is offered, "exitTime" becomes now and the amount still owed
// is kept under "IdleReward_Owed" (int, absent when nothing is owed), both committed at once. Every payment
// that lands takes its part off the owed amount, which is written with the save broadcast together with the
// cash, so a game killed on the screen or mid-burst offers exactly what did not land at its next start (plus
// whatever a new absence earned), and never the same absence twice.
//
// The doubling offer: the advert button shows only while `adButton` is authored and adverts may
// appear (TutorialLink::AdActivation()). It asks AdManager for a rewarded advert ("IdleReward"):
// watched to the end, the offer is multiplied by `adMultiplier` and paid at once; closed early, the
// panel stays with the single amount, which the collect button pays (or the advert is tried
// again). Without an advert at hand the button shows its loading look and waits, every frame,
// until one is; the collect button stays usable and ends the wait. Collecting while the advert is
// up pays the single amount, and the reward that comes after it multiplies nothing: the offer is
// paid once, never zero and never twice.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/time/date_time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_panels.h"

namespace tp {

/// One threshold of the idle reward: `reward` cash once the player has been away `time` minutes.
struct RewardStep {
  int time = 0;    ///< minutes away needed, >= 0
  int reward = 0;  ///< cash added once reached, >= 0

  int Time() const { return time; }
  int Reward() const { return reward; }

  static void describe(Fields<RewardStep>& f) {
    f.field("time", &RewardStep::time).min(0).field("reward", &RewardStep::reward).min(0);
  }
};

/// The random bonus range of the idle reward: x included, y excluded.
struct RewardRange {
  int x = 0;
  int y = 0;
  static void describe(Fields<RewardRange>& f) { f.field("x", &RewardRange::x).field("y", &RewardRange::y); }
};

/// The cash the steps give for `minutesAway`: every step whose time is reached, walked in order
/// and stopped at the first one not reached. Negative minutes (a clock moved back) give 0; past
/// the last step nothing more accrues, so the sum of every step is the most an absence earns.
int64_t IdleRewardSum(const std::vector<RewardStep>& steps, int64_t minutesAway);
/// Whole minutes from `from` to `to`, truncated towards zero (negative when `to` is earlier).
int64_t WholeMinutesBetween(const LocalDateTime& from, const LocalDateTime& to);
/// "3 h 12 min", "2 d 5 h", "45 min", "less than a minute": how long the player was away.
std::string AwayText(int64_t minutes);

class IdleRewardScreen : public Component, public IIdleRewardPanel {
 public:
  static constexpr std::string_view ExitTimeKey = "exitTime";
  static constexpr std::string_view OwedKey = "IdleReward_Owed";
  static constexpr std::string_view Placement = "IdleReward";

  // ---- authored ----
  Ref<SceneObject> content;               ///< the visible panel
  AssetRef data;                          ///< source of the cash icon; the shared item table when unset
  int minLevel = 0;                       ///< the player's fishing level needed for an offer, >= 0
  std::vector<RewardStep> rewardSteps;    ///< ascending by time; the last one is the cap
  RewardRange randomAdditionRange;        ///< bonus added to a positive sum, [x, y)
  float adMultiplier = 2;                 ///< the offer after a watched advert, >= 1
  Ref<Image> rewardIcon;                  ///< shows the cash icon
  Ref<Text> rewardText;                   ///< the amount offered
  Ref<Text> awayText;                     ///< "Away for 3 h 12 min"; may be absent
  Ref<Text> cashLineText;                 ///< "Cash +600"; may be absent
  Ref<Text> goldenFishText;               ///< "Golden fish +12" (the nets' catch while away); may be absent
  Ref<SceneObject> adButton;              ///< the doubling offer's button; may be absent
  Ref<SceneObject> adButtonContent_idle;  ///< its look while ready
  Ref<SceneObject> adButtonContent_loading;  ///< its look while waiting for an advert

  static void describe(Schema<IdleRewardScreen>& s) {
    s.field("content", &IdleRewardScreen::content)
        .required()
        .field("data", &IdleRewardScreen::data)
        .field("minLevel", &IdleRewardScreen::minLevel)
        .min(0)
        .field("rewardSteps", &IdleRewardScreen::rewardSteps)
        .field("randomAdditionRange", &IdleRewardScreen::randomAdditionRange)
        .field("adMultiplier", &IdleRewardScreen::adMultiplier)
        .between(1, 100)
        .field("rewardIcon", &IdleRewardScreen::rewardIcon)
        .field("rewardText", &IdleRewardScreen::rewardText)
        .field("awayText", &IdleRewardScreen::awayText)
        .field("cashLineText", &IdleRewardScreen::cashLineText)
        .field("goldenFishText", &IdleRewardScreen::goldenFishText)
        .field("adButton", &IdleRewardScreen::adButton)
        .field("adButtonContent_idle", &IdleRewardScreen::adButtonContent_idle)
        .field("adButtonContent_loading", &IdleRewardScreen::adButtonContent_loading);
    s.method("OnConfirm", &IdleRewardScreen::OnConfirm)
        .method("OnConfirm_Ad", &IdleRewardScreen::OnConfirm_Ad);
  }

  // ---- class-wide ----
  /// "exitTime", or now when it was never written or cannot be read.
  static LocalDateTime ExitTime();
  static void SetExitTime(const LocalDateTime& t);
  /// An offer has been considered this run (whatever came of it). Reset only for a new run.
  static bool HasGivenReward() { return hasGivenReward_; }
  static void ResetForNewRun();

  // ---- IIdleRewardPanel ----
  void Initiate() override;
  void Show() override;
  void Hide() override;
  /// While the panel is up and not yet paying out: OnConfirm, as the collect button does.
  bool Dismiss() override;

  void OnConfirm();
  void OnConfirm_Ad();
  /// The cash the current absence earns, bonus included (0 or less: nothing to offer).
  int GetRewardAmount();

  int RewardAmount() const { return rewardAmount_; }
  /// Minutes away measured by the last GetRewardAmount.
  int64_t MinutesAway() const { return minutesAway_; }
  /// Cash offered but not yet landed on the counter (saved as "IdleReward_Owed").
  int Owed() const { return owed_; }
  bool IsTryingToLoadAd() const { return tryingToLoadAd_; }
  void SetIsTryingToLoadAd(bool on);
  bool PayingOut() const { return routineRunning(payout_); }

  void onCreate() override;
  void onDestroy() override;
  void onPause(bool paused) override;
  void onQuit() override;

 private:
  TimedRoutine WaitForAd();
  TimedRoutine PayOut();
  void ShowAd();
  void Watched();
  void Save();
  void storeOwed() const;
  void ShowAmount();
  /// The golden-fish line: shown with the nets' catch-up once it has run, hidden when there is none.
  void ShowGoldenFish();

  static inline bool hasGivenReward_ = false;
  static inline bool backwardsLogged_ = false;
  int rewardAmount_ = 0;
  int64_t minutesAway_ = 0;
  int owed_ = 0;
  bool tryingToLoadAd_ = false;
  bool adOnScreen_ = false;  // this screen's doubling advert is up (AdManager)
  RoutineHandle adWait_;
  RoutineHandle payout_;
};

}  // namespace tp
