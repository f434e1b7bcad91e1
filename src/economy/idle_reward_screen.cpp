#include "economy/idle_reward_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "core/player_link.h"
#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/currency_manager.h"
#include "economy/fish_gatherer.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/wall_clock.h"
#include "services/ad_manager.h"
#include "ui/item_icon.h"
#include "ui/ui_manager.h"

namespace tp {

int64_t IdleRewardSum(const std::vector<RewardStep>& steps, int64_t minutesAway) {
  int64_t sum = 0;
  for (const RewardStep& s : steps) {
    if (s.Time() > minutesAway) break;
    sum += s.Reward();
  }
  return sum;
}

int64_t WholeMinutesBetween(const LocalDateTime& from, const LocalDateTime& to) {
  return (to.toSeconds() - from.toSeconds()) / 60;  // C++ division truncates towards zero
}

std::string AwayText(int64_t minutes) {
  if (minutes < 1) return "less than a minute";
  const int64_t days = minutes / (24 * 60), hours = minutes / 60 % 24, mins = minutes % 60;
  if (days > 0) return hours > 0 ? fmt::format("{} d {} h", days, hours) : fmt::format("{} d", days);
  if (hours > 0) return mins > 0 ? fmt::format("{} h {} min", hours, mins) : fmt::format("{} h", hours);
  return fmt::format("{} min", mins);
}

// ---- class-wide ----

LocalDateTime IdleRewardScreen::ExitTime() {
  return getDateTime(Prefs::current(), ExitTimeKey).value_or(WallClock::localNow());
}

void IdleRewardScreen::SetExitTime(const LocalDateTime& t) {
  setDateTime(Prefs::current(), ExitTimeKey, t);
}

void IdleRewardScreen::ResetForNewRun() {
  hasGivenReward_ = false;
  backwardsLogged_ = false;
}

// ---- life ----

void IdleRewardScreen::onCreate() {
  LevelLoad::OnSaveData.add(this, &IdleRewardScreen::Save);
  if (SceneObject* c = content.get()) c->setActive(false);
}

void IdleRewardScreen::onDestroy() {
  LevelLoad::OnSaveData.remove(this, &IdleRewardScreen::Save);
  SetExitTime(WallClock::localNow());
  if (hasGivenReward_) storeOwed();
}

void IdleRewardScreen::onPause(bool paused) {
  if (paused) SetExitTime(WallClock::localNow());
}

void IdleRewardScreen::onQuit() {
  SetExitTime(WallClock::localNow());
}

void IdleRewardScreen::Save() {
  // Once this run's offer has been considered, every save marks the player as present: a game that
  // is killed (no quit, no pause) then counts its absence from its last save, not from the quit
  // before the whole session it played. The owed cash goes with the cash it will become.
  if (!hasGivenReward_) return;
  SetExitTime(WallClock::localNow());
  storeOwed();
}

void IdleRewardScreen::storeOwed() const {
  if (owed_ > 0)
    Prefs::setInt(OwedKey, owed_);
  else if (Prefs::hasKey(OwedKey))
    Prefs::deleteKey(OwedKey);
}

// ---- the offer ----

int IdleRewardScreen::GetRewardAmount() {
  minutesAway_ = WholeMinutesBetween(ExitTime(), WallClock::localNow());
  if (minutesAway_ < 0) {
    if (!backwardsLogged_) {
      backwardsLogged_ = true;
      spdlog::warn("idle reward: the clock reads {} min before the last exit time ({}); nothing is earned",
                   -minutesAway_, ExitTime().toText());
    }
    return 0;
  }
  const int64_t sum =
      std::min<int64_t>(IdleRewardSum(rewardSteps, minutesAway_), std::numeric_limits<int>::max() / 2);
  if (sum <= 0) return static_cast<int>(sum);
  return static_cast<int>(sum) + Random::range(randomAdditionRange.x, randomAdditionRange.y);
}

void IdleRewardScreen::Initiate() {
  if (hasGivenReward_) return;
  hasGivenReward_ = true;
  owed_ = std::max(0, Prefs::getInt(OwedKey, 0));  // what a killed run offered and never landed
  const bool levelReached = PlayerLink::FishingLevel() >= minLevel;
  const int earned = levelReached ? std::max(0, GetRewardAmount()) : 0;
  if (owed_ <= 0 && earned <= 0) {
    owed_ = 0;
    return;
  }
  rewardAmount_ = std::min<int64_t>(int64_t{owed_} + earned, std::numeric_limits<int>::max() / 4);
  owed_ = rewardAmount_;
  // This absence is now paid for: the next start measures from here, and the cash is owed until
  // it lands. A save at the end of this frame makes both permanent together.
  SetExitTime(WallClock::localNow());
  storeOwed();
  Purchase::Committed();

  if (Image* icon = rewardIcon.get()) ShowItemIcon(*icon, ItemType::Cash, ItemTypeData::For(data));
  ShowAmount();
  if (Text* t = awayText.get()) t->setText("Away for " + AwayText(minutesAway_));
  ShowGoldenFish();
  invoke(&IdleRewardScreen::ShowGoldenFish,
         FishGatherer::kLateStartDelay);  // a net's catch-up may still come
  SetIsTryingToLoadAd(false);
  if (SceneObject* b = adButton.get()) b->setActive(TutorialLink::AdActivation());
  if (UIManager* ui = UIManager::Instance())
    ui->OpenIdleRewardPanel(true);
  else
    Show();
}

void IdleRewardScreen::ShowAmount() {
  if (Text* t = rewardText.get()) t->setNumber(rewardAmount_);
  if (Text* t = cashLineText.get()) t->setText(fmt::format("Cash  +{}", rewardAmount_));
}

void IdleRewardScreen::ShowGoldenFish() {
  Text* t = goldenFishText.get();
  if (!t) return;
  int golden = 0;
  for (const FishGatherer* net : world().findComponents<FishGatherer>()) golden += net->CaughtUpWhileAway();
  t->object().setActive(golden > 0);
  t->setText(fmt::format("Golden fish  +{}  (in the net's storage)", golden));
}

void IdleRewardScreen::Show() {
  if (SceneObject* c = content.get()) c->setActive(true);
}

void IdleRewardScreen::Hide() {
  if (SceneObject* c = content.get()) c->setActive(false);
}

bool IdleRewardScreen::Dismiss() {
  SceneObject* c = content.get();
  if (!c || !c->activeInHierarchy() || PayingOut()) return false;
  OnConfirm();
  return true;
}

void IdleRewardScreen::SetIsTryingToLoadAd(bool on) {
  tryingToLoadAd_ = on;
  if (SceneObject* o = adButtonContent_loading.get()) o->setActive(on);
  if (SceneObject* o = adButtonContent_idle.get()) o->setActive(!on);
}

// ---- the doubling advert ----

void IdleRewardScreen::OnConfirm_Ad() {
  if (rewardAmount_ <= 0 || PayingOut() || adOnScreen_) return;
  if (AdManager::IsRewardedVideoAdAvailable()) {
    ShowAd();
    return;
  }
  if (tryingToLoadAd_) return;
  SetIsTryingToLoadAd(true);
  adWait_ = startRoutine(WaitForAd());
}

TimedRoutine IdleRewardScreen::WaitForAd() {
  while (!AdManager::IsRewardedVideoAdAvailable()) co_await nextFrame();
  SetIsTryingToLoadAd(false);
  ShowAd();
}

void IdleRewardScreen::ShowAd() {
  adOnScreen_ = true;
  Ref<IdleRewardScreen> self(this);
  AdManager::ShowRewardedVideoAd(
      Placement,
      [self] {
        if (IdleRewardScreen* s = self.get()) s->Watched();
      },
      [self] {
        // Closed early: the offer stays as it was; collecting pays the single amount.
        if (IdleRewardScreen* s = self.get()) s->adOnScreen_ = false;
      },
      [self] {
        if (IdleRewardScreen* s = self.get()) s->adOnScreen_ = false;
      });
}

void IdleRewardScreen::Watched() {
  const bool asked = adOnScreen_;
  adOnScreen_ = false;
  // Collected while the advert was up, or already paid: the offer it would multiply is gone.
  if (!asked || rewardAmount_ <= 0 || PayingOut()) return;
  // Halves go to the even neighbour, as the doubling offer has always rounded.
  const int single = rewardAmount_;
  const double multiplied = std::nearbyint(static_cast<double>(adMultiplier) * rewardAmount_);
  rewardAmount_ = static_cast<int>(std::min<double>(multiplied, std::numeric_limits<int>::max() / 4));
  owed_ = rewardAmount_;
  AdManager::AddCashGained(rewardAmount_ - single);
  Purchase::Committed();
  ShowAmount();
  OnConfirm();
}

// ---- collecting ----

void IdleRewardScreen::OnConfirm() {
  if (PayingOut()) return;
  adOnScreen_ = false;  // a reward arriving after this multiplies nothing
  stopRoutine(adWait_);
  SetIsTryingToLoadAd(false);
  if (UIManager* ui = UIManager::Instance())
    ui->OpenIdleRewardPanel(false);
  else
    Hide();
  if (rewardAmount_ > 0) payout_ = startRoutine(PayOut());
}

TimedRoutine IdleRewardScreen::PayOut() {
  co_await nextFrame();
  const int step = std::max(1, rewardAmount_ / 10);
  Ref<IdleRewardScreen> self(this);
  while (rewardAmount_ > 0) {
    CurrencyManager* money = CurrencyManager::Instance();
    if (!money) co_return;  // no counter to pay into; the rest stays owed for the next start
    const int pay = std::min(step, rewardAmount_);
    rewardAmount_ -= pay;
    SceneObject* body = PlayerLink::Body();
    money->CollectCurrency(ItemType::Cash, body ? body->position() : object().position(), pay, "IdleReward",
                           [self, pay] {
                             if (IdleRewardScreen* s = self.get()) s->owed_ = std::max(0, s->owed_ - pay);
                           });
    if (rewardAmount_ <= 0) co_return;
    co_await nextFrame();
  }
}

}  // namespace tp
