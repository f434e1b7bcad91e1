/*
 * Three routes meet in Consider: entry into the zone, the class-wide CheckInterstitial and the
 * per-frame check in tick. Consider asks allowedNow, raises isInAD_ and schedules Display, which
 * tests the clock and the screen again because both may change during the wait. Display then gives
 * up, retries later or hands over to AdManager, whose callbacks lead to finished. isInAD_ stays up
 * from the decision until Display gives up or finished runs, which keeps a second advert from
 * being scheduled meanwhile.
 */
#include "ui/interstitial_manager.h"

#include <algorithm>

#include "core/dvr.h"
#include "core/tutorial_link.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "services/ad_manager.h"
#include "services/services.h"
#include "ui/ui_manager.h"

namespace tp {

namespace {

constexpr float kRetryWhileBusy = 1.0f;  // seconds: an advert due while a panel is up waits this long

double sinceLastAdvert() {
  return Time::time - AdManager::LastAdvertTime();
}

}  // namespace

void InterstitialManager::CheckInterstitial() {
  // Counted before the manager is looked up, so pauses in a scene without one, or with a disabled
  // one, still show in Requests().
  ++requests_;
  if (InterstitialManager* m = Instance(); m && m->isActiveAndEnabled()) m->Consider();
}

void InterstitialManager::ResetTimer() {
  AdManager::ResetAdvertClock();
}

int InterstitialManager::ShowCount() {
  // The default -1 tells a fresh installation apart from 0, where the first occasion has passed
  // but no advert was due yet.
  return Prefs::getInt(ShownKey, -1);
}

void InterstitialManager::SetShowCount(int count) {
  Prefs::setInt(ShownKey, count);
}

void InterstitialManager::onCreate() {
  instance_ = this;
  if (!Zone) Zone = getComponent<TriggerZone>();
  if (TriggerZone* z = Zone.get()) zone_ = z->OnEnter.subscribe(this, &InterstitialManager::onZone);
}

void InterstitialManager::onStart() {
  if (UIManager* ui = UIManager::Instance()) {
    ui->OnOpenPanel.add(this, &InterstitialManager::onPanel);
    panelSubscribed_ = true;
  }
}

void InterstitialManager::onDestroy() {
  // Removes the panel handler only if onStart added it; the UI manager may be gone by now, hence
  // the second lookup.
  if (panelSubscribed_)
    if (UIManager* ui = UIManager::Instance()) ui->OnOpenPanel.remove(this, &InterstitialManager::onPanel);
  zone_ = {};
  // A newer manager may already have taken the slot, and its reference must survive this one's
  // end.
  if (instance_ == this) instance_.reset();
}

void InterstitialManager::onZone(Collider& other) {
  if (other.object().compareTag("Carrier")) Consider();
}

void InterstitialManager::tick() {
  if (!isInAD_ && sinceLastAdvert() > MaxTimeLimit) Consider();
}

bool InterstitialManager::allowedNow() const {
  // The time limit counts only while a tutorial is present; without one, AdActivation alone
  // decides.
  const bool tutorialAllows =
      TutorialLink::AdActivation() ||
      (TutorialLink::Present() && Time::realtime - TutorialLink::StartedAt > TutorialMaxDuration);
  return tutorialAllows && !panelUp_ && !AdManager::IsShowing() &&
         static_cast<float>(sinceLastAdvert()) > static_cast<float>(DVR::Values().IS_TIMER);
}

void InterstitialManager::Consider() {
  if (isInAD_ || !allowedNow()) return;
  const int count = ShowCount();
  if (count < 0) {
    // The first occasion of an installation only starts the wait.
    SetShowCount(0);
    ResetTimer();
    return;
  }
  // Count 0 reports the first advert and stores 1, count 1 reports the second and stores 2; from 2
  // on nothing is reported or written.
  if (count < 2) {
    Services::analytics().DesignEvent(count == 0 ? "Interstitial:First:Start" : "Interstitial:Second:Start");
    startEventOf_ = count + 1;
    invoke(&InterstitialManager::EndEvent, EventEndDelay);
    SetShowCount(count + 1);
  }
  isInAD_ = true;
  // Sorting the ends lets the range be authored either way round; the default 0 to 2 plus
  // EventStartDelay gives a wait of 3 to 5 seconds.
  const float lo = std::min(RandomDelayRange.x, RandomDelayRange.y);
  const float hi = std::max(RandomDelayRange.x, RandomDelayRange.y);
  // A fixed delay draws nothing from the game's random stream.
  invoke(&InterstitialManager::Display, (hi > lo ? Random::range(lo, hi) : lo) + EventStartDelay);
}

void InterstitialManager::EndEvent() {
  Services::analytics().DesignEvent(startEventOf_ == 1 ? "Interstitial:First:End"
                                                       : "Interstitial:Second:End");
}

void InterstitialManager::Display() {
  // A rewarded advert in the wait restarted the clock: none comes right after it.
  if (static_cast<float>(sinceLastAdvert()) <= static_cast<float>(DVR::Values().IS_TIMER)) {
    isInAD_ = false;
    return;
  }
  if (panelUp_ || AdManager::IsShowing()) {  // a panel opened in the wait: later, not over it
    // isInAD_ stays set through the retries, so tick and the zone cannot schedule another Display
    // beside this one.
    invoke(&InterstitialManager::Display, kRetryWhileBusy);
    return;
  }
  // The callbacks hold a Ref, not a bare pointer, because the manager may be destroyed before the
  // advert ends; they then do nothing.
  Ref<InterstitialManager> self(this);
  auto done = [self] {
    if (InterstitialManager* m = self.get()) m->finished();
  };
  AdManager::ShowInterstitialAd(done, done);
}

void InterstitialManager::finished() {
  // Shown or unavailable alike: the interval starts again.
  ResetTimer();
  isInAD_ = false;
}

}  // namespace tp
