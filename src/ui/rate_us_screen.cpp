/*
 * Counts catches of TriggerFish down to the moment the panel opens, then runs the panel itself.
 * Initiate reads the saved count and subscribes while it is above 0; OnCatchReach lowers it and
 * opens the panel through the UI manager, or directly without one. SubmitBtn and Dismiss both
 * close through Hide, which stops the star routine and runs the onHide callback.
 */
#include "ui/rate_us_screen.h"

#include "core/player_link.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "ui/ui_manager.h"

namespace tp {

void RateUsScreen::onCreate() {
  if (SceneObject* c = content.get()) c->setActive(false);
}

void RateUsScreen::onDestroy() {
  listen(false);
}

void RateUsScreen::listen(bool on) {
  Event<ItemType>* e = PlayerLink::OnCatchReach();
  // Removing first keeps a repeated Initiate from subscribing twice and counting each catch
  // double.
  if (listening_ && e) e->remove(this, &RateUsScreen::OnCatchReach);
  listening_ = false;
  if (on && e) {
    e->add(this, &RateUsScreen::OnCatchReach);
    listening_ = true;
  }
}

void RateUsScreen::Initiate() {
  catchCount_ = Prefs::getInt(SaveKey, 2);
  listen(catchCount_ > 0);
}

void RateUsScreen::OnCatchReach(ItemType type) {
  if (type != TriggerFish) return;
  catchCount_ -= 1;
  // Saved at every catch, so progress such as 2 to 1 survives a restart.
  Prefs::setInt(SaveKey, catchCount_);
  if (catchCount_ > 0) return;
  listen(false);
  if (UIManager* ui = UIManager::Instance())
    ui->OpenRateUs();
  else
    Show();
}

void RateUsScreen::Show(std::function<void()> onHide) {
  if (SceneObject* b = sumbitBtn.get()) b->setActive(false);
  for (const Ref<RateStar>& s : starsImg)
    if (RateStar* star = s.get(); star && star->starChild) star->starChild->setActive(false);
  selectedStars_ = 0;
  // A null callback leaves one stored earlier in place.
  if (onHide) onHide_ = std::move(onHide);
  if (SceneObject* c = content.get()) c->setActive(true);
}

void RateUsScreen::OnSelectStar(int starNumber) {
  if (SceneObject* b = sumbitBtn.get()) b->setActive(true);
  for (const Ref<RateStar>& s : starsImg)
    if (RateStar* star = s.get(); star && star->starChild) star->starChild->setActive(false);
  selectedStars_ = starNumber;
  // A fill still running for an earlier choice would go on lighting stars beyond the new rating.
  stopRoutine(stars_);
  stars_ = startRoutine(FillStars(starNumber));
}

TimedRoutine RateUsScreen::FillStars(int count) {
  for (int i = 0; i < count && i < static_cast<int>(starsImg.size()); ++i) {
    if (RateStar* star = starsImg[static_cast<size_t>(i)].get()) {
      if (star->starChild) star->starChild->setActive(true);
      star->PlayAnimation();
    }
    co_await seconds(StarStep);
  }
}

void RateUsScreen::SubmitBtn() {
  if (selectedStars_ >= minStarCount) Device::openStorePage();
  Hide();
}

bool RateUsScreen::Dismiss() {
  SceneObject* c = content.get();
  // False tells the caller that there was no open panel to close.
  if (!c || !c->activeInHierarchy()) return false;
  Hide();
  return true;
}

void RateUsScreen::Hide() {
  stopRoutine(stars_);
  if (SceneObject* c = content.get()) c->setActive(false);
  if (onHide_) {
    // The member is emptied before the call, so a callback that shows the panel again can store a
    // new one without losing it.
    std::function<void()> done = std::move(onHide_);
    onHide_ = nullptr;
    done();
  }
}

}  // namespace tp
