// CashArea_Tutorial. Before the reveal, every change of the player's cash asks "can the player
// afford it yet?"; after it, the same change switches the pointer on while the player could pay
// the rest and off otherwise.

#include "economy/cash_area_tutorial.h"

#include <spdlog/spdlog.h>

#include "core/player_link.h"
#include "economy/cash_area_links.h"
#include "economy/currency_manager.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"

namespace tp {

Vec3 CashArea_Tutorial::BasePoint() const {
  return TutorialPoint ? TutorialPoint->position() : object().position();
}

void CashArea_Tutorial::TutorialPrepare() {
  object().setActive(false);
}

void CashArea_Tutorial::OnTutorialTargeted() {
  // An area paid before the tutorial reached it (a save made before this step was in the list) is
  // a step already done: it starts and completes at once, so the tutorial never waits for a
  // purchase that has happened.
  if (IsClosed() || (IsTouched() && RemainingPrice() <= 0)) {
    hasStarted_ = true;
    onTutorialStart_();
    onTutorialComplete_();
    return;
  }
  hasStarted_ = false;
  neededCash_ = OverrideCashTutorial ? OverrideAmount : RemainingPrice();
  if (PlayerLink::FishingLevel() >= MinLevel) {
    StartMoneyCheck();
  } else if (PlayerController* player = PlayerController::Instance()) {
    player->OnFishingLevelIncrease.add(this, &CashArea_Tutorial::LevelCheck);
    levelSource_ = player;
  } else {
    spdlog::error(
        "CashArea_Tutorial \"{}\": waits for fishing level {} but the scene has no player; the step "
        "cannot begin — add the Player to the scene",
        object().name(), MinLevel);
  }
}

void CashArea_Tutorial::LevelCheck(int level) {
  if (level < MinLevel) return;
  if (Component* c = levelSource_.get())
    static_cast<PlayerController*>(c)->OnFishingLevelIncrease.remove(this, &CashArea_Tutorial::LevelCheck);
  levelSource_ = nullptr;
  StartMoneyCheck();
}

void CashArea_Tutorial::StartMoneyCheck() {
  MoneyCheck();
  CurrencyManager* money = CurrencyManager::Instance();
  if (money && money->find(ItemType::Cash) && !moneyWatched_ && !IsClosed()) {
    money->AddForUpdate(ItemType::Cash, this, &CashArea_Tutorial::MoneyCheck);
    moneyWatched_ = true;
  }
}

void CashArea_Tutorial::MoneyCheck() {
  if (IsClosed()) return;
  CurrencyManager* money = CurrencyManager::Instance();
  auto has = [money](int amount) {
    return money && money->find(ItemType::Cash) && money->Has(ItemType::Cash, amount);
  };
  if (!hasStarted_) {
    if (PermanantArrow || has(neededCash_) || object().activeSelf()) FocusCam();
  } else if (arrowAvailable_) {
    TutorialPointerLink::PointerActivation(PermanantArrow || has(RemainingPrice()));
  }
}

void CashArea_Tutorial::FocusCam() {
  hasStarted_ = true;
  if (CameraFocus) {
    Ref<CashArea_Tutorial> self(this);
    CameraFocusLink::SetTemporaryFocus(TutorialPoint ? TutorialPoint.get() : &object(), kFocusSeconds,
                                       kFocusAfterPanels, [self] {
                                         if (CashArea_Tutorial* a = self.get()) a->StartTutorial();
                                       });
  } else {
    StartTutorial();
  }
}

void CashArea_Tutorial::StartTutorial() {
  object().setActive(true);
  onTutorialStart_();
  arrowAvailable_ = false;
  TutorialPointerLink::PointerActivation(false);
  if (ArrowDelay > 0) {
    invoke(&CashArea_Tutorial::ActivateArrow, ArrowDelay);
  } else {
    arrowAvailable_ = true;
    MoneyCheck();
  }
}

void CashArea_Tutorial::ActivateArrow() {
  arrowAvailable_ = true;
  MoneyCheck();
}

void CashArea_Tutorial::stopWatching() {
  if (moneyWatched_ && CurrencyManager::Instance())
    CurrencyManager::Instance()->RemoveFromUpdate(ItemType::Cash, this, &CashArea_Tutorial::MoneyCheck);
  moneyWatched_ = false;
  if (Component* c = levelSource_.get())
    static_cast<PlayerController*>(c)->OnFishingLevelIncrease.remove(this, &CashArea_Tutorial::LevelCheck);
  levelSource_ = nullptr;
}

void CashArea_Tutorial::Finished() {
  if (IsClosed()) return;
  cancelInvoke(&CashArea_Tutorial::ActivateArrow);
  stopWatching();
  if (!onTutorialComplete_.empty()) onTutorialComplete_();
  CashArea::Finished();
}

void CashArea_Tutorial::onDestroy() {
  stopWatching();
  CashArea::onDestroy();
}

}  // namespace tp
