/*
 * Runs a button that offers a timed boost in return for an advert or gems. Ground-state changes
 * show or hide it, a click opens the shared request pop-up, and a successful answer starts the
 * boost, which tick counts down to endBoost. Derived classes supply the effect, the texts and the
 * state condition. While a boost runs, state changes and clicks are ignored; running_ counts
 * boosts so that the UI flag outlasts all but the last.
 */
#include "economy/menu_btn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/tutorial_link.h"
#include "economy/ad_watch_request.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/ui/layout_group.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace tp {

void MenuBtn::onCreate() {
  if (!AdwatchBtn) AdwatchBtn = getComponent<Button>();
  if (Button* b = AdwatchBtn.get()) b->OnClick.add(this, &MenuBtn::Clicked);
  anim_ = getComponent<ClipPlayer>();
}

void MenuBtn::onStart() {
  isActive_ = false;
  // Backdating gives the first offer a head start: with an interval of 60 and a start timer of 40,
  // it may appear once game time passes 20 s.
  preActivationTime_ = -BoosterStartTimer;
  object().setLocalScale(Vec3(0));
  if (SceneObject* t = TimerObject.get()) t->setActive(false);
  if (Character* ch = PlayerController::Char)
    state_ = ch->OnStateChange.subscribe(this, &MenuBtn::CheckState);
}

void MenuBtn::onDestroy() {
  if (Button* b = AdwatchBtn.get()) b->OnClick.remove(this, &MenuBtn::Clicked);
  state_ = {};
  // Gone mid-boost (a scene change, the game closing): what the boost changed goes back.
  if (isBoosting_) {
    isBoosting_ = false;
    running_ = std::max(0, running_ - 1);
    timer_ = 0;
    ActivateEffect(false);
  }
}

void MenuBtn::setShown(bool shown) {
  isActive_ = shown;
  ClipPlayer* a = anim_.get();
  const char* clip = shown ? OpenClip : CloseClip;
  if (a && std::find(a->clips.begin(), a->clips.end(), clip) != a->clips.end()) {
    a->rewind();
    a->play(clip);
  } else {
    object().setLocalScale(Vec3(shown ? 1.0f : 0.0f));
  }
  if (shown) {
    shouldUpdateLayout_ = true;
    // The first glow comes after a third of the period: a rate of 3 glows at 1, 4 and 7 s.
    invokeRepeating(&MenuBtn::Glow, GlowRate / 3, GlowRate);
  } else {
    cancelInvoke(&MenuBtn::Glow);
  }
}

void MenuBtn::CheckState(GroundState State) {
  if (isBoosting_) return;
  // The button opens while the condition is false and closes once it holds. Closing leaves
  // preActivationTime_ alone, so an unused offer can return without a new wait.
  if (!StateCondition(State)) {
    if (isActive_) return;
    if (Time::time - preActivationTime_ > BoosterInterval && TutorialLink::AdActivation()) setShown(true);
    return;
  }
  if (isActive_) {
    const ClipPlayer* a = anim_.get();
    if (!a || !a->isPlaying(CloseClip)) setShown(false);
  }
}

void MenuBtn::Glow() {
  ClipPlayer* a = anim_.get();
  if (a && std::find(a->clips.begin(), a->clips.end(), GlowClip) != a->clips.end()) {
    a->rewind();
    a->play(GlowClip);
  }
}

void MenuBtn::Clicked() {
  if (!isActive_ || isBoosting_) return;
  ADWatchRequest* popup = ADWatchRequest::Instance(true);
  if (!popup) return;
  popup->SetIcon(MenuIcon);
  popup->SetText(Header(), Prompt());
  popup->SetColor(Color{});
  // The answer may arrive after this button is gone, so the callback holds a Ref and checks it.
  Ref<MenuBtn> self(this);
  popup->Activate(
      true, EventName(), RequiredGem,
      [self](bool ok) {
        if (MenuBtn* b = self.get()) b->AdCallBack(ok);
      },
      true);
}

void MenuBtn::AdCallBack(bool Success) {
  if (!Success || isBoosting_) return;
  ActivateEffect(true);
  if (Button* b = AdwatchBtn.get()) b->setInteractable(false);
  cancelInvoke(&MenuBtn::Glow);
  if (SceneObject* t = TimerObject.get()) t->setActive(true);
  isBoosting_ = true;
  ++running_;
  timer_ = BoostDuration;
  // No real count is -1, so showTime is sure to write the first text.
  shownSeconds_ = -1;
  showTime();
  UIManager::SetIsInBoost(true);
}

void MenuBtn::showTime() {
  if (Image* bar = FillBar.get()) bar->fillAmount = BoostDuration > 0 ? timer_ / BoostDuration : 0;
  Text* t = Timer_txt.get();
  // Rounding up shows 89.2 s as 1:30 and keeps 0:00 for the very end.
  const int secs = static_cast<int>(std::ceil(timer_));
  if (!t || secs == shownSeconds_) return;
  shownSeconds_ = secs;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", secs / 60, secs % 60);
  t->setText(buf);  // short enough to stay inside the string: no allocation
}

void MenuBtn::endBoost() {
  ActivateEffect(false);
  if (Button* b = AdwatchBtn.get()) b->setInteractable(true);
  object().setLocalScale(Vec3(0));
  if (SceneObject* t = TimerObject.get()) t->setActive(false);
  isBoosting_ = false;
  isActive_ = false;
  preActivationTime_ = Time::time;
  // Another boost may still run: the flag stays up until the last one ends.
  running_ = std::max(0, running_ - 1);
  UIManager::SetIsInBoost(running_ > 0);
}

void MenuBtn::tick() {
  // The parent layout is rebuilt each tick until the clip stops, and at least once when there is
  // no clip.
  if (shouldUpdateLayout_) {
    if (SceneObject* p = object().parent())
      if (LayoutGroup* g = p->getComponent<LayoutGroup>()) g->rebuild();
    const ClipPlayer* a = anim_.get();
    if (!a || !a->isPlaying()) shouldUpdateLayout_ = false;
  }
  if (!isBoosting_) return;
  timer_ = std::max(timer_ - Time::delta, 0.0f);
  showTime();
  if (timer_ <= 0) endBoost();
}

}  // namespace tp
