/*
 * Starts a tutorial step by fishing level, then shows its pointer according to the player's cash.
 * OnTutorialTargeted() either starts at once or waits on level changes, and StartTutorial() fixes
 * TargetMoney before the delayed StartCheck() begins following the cash.
 */
#include "worlds/world_switch_tutorial.h"

#include "core/player_link.h"
#include "core/tutorial_link.h"
#include "economy/currency_manager.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"

namespace tp {

Vec3 WorldSwitch_Tutorial::BasePoint() const {
  const Collider* c = Col.get();
  if (!c) return object().position();
  return c->object().position() + c->center();
}

void WorldSwitch_Tutorial::OnTutorialTargeted() {
  // Level 4 starts the step now; level 3 subscribes and waits for CheckLevel().
  if (PlayerLink::FishingLevel() > kLevelAbove) {
    StartTutorial();
    return;
  }
  if (PlayerController* p = PlayerController::Instance())
    level_ = p->OnFishingLevelIncrease.subscribe(this, &WorldSwitch_Tutorial::CheckLevel);
}

void WorldSwitch_Tutorial::CheckLevel(int level) {
  if (level <= kLevelAbove) return;
  level_.reset();
  StartTutorial();
}

void WorldSwitch_Tutorial::StartTutorial() {
  if (started_) return;
  started_ = true;
  onTutorialStart_();
  if (Prefs::hasKey(TargetSave)) {
    TargetMoney = Prefs::getInt(TargetSave);
    // A saved price of 500 makes 500 cash the threshold; a saved 0 completes the step at once,
    // with no money check queued.
    if (TargetMoney <= 0) {
      onTutorialComplete_();
      return;
    }
  } else {
    TargetMoney = kDefaultTargetMoney;
  }
  TutorialLink::PointerActivation(false);
  invoke(&WorldSwitch_Tutorial::StartCheck, kCheckDelay);
}

void WorldSwitch_Tutorial::StartCheck() {
  CheckMoney();
  // StartCheck() can be called again by name, so this keeps CheckMoney() from being subscribed
  // twice.
  if (checking_) return;
  if (CurrencyManager* m = CurrencyManager::Instance()) {
    checking_ = true;
    m->AddForUpdate(ItemType::Cash, this, &WorldSwitch_Tutorial::CheckMoney);
  }
}

void WorldSwitch_Tutorial::CheckMoney() {
  const CurrencyManager* m = CurrencyManager::Instance();
  // With no currency manager the pointer is hidden.
  TutorialLink::PointerActivation(m && m->Has(ItemType::Cash, TargetMoney));
}

void WorldSwitch_Tutorial::onDestroy() {
  level_.reset();
  if (checking_)
    if (CurrencyManager* m = CurrencyManager::Instance())
      m->RemoveFromUpdate(ItemType::Cash, this, &WorldSwitch_Tutorial::CheckMoney);
}

}  // namespace tp
