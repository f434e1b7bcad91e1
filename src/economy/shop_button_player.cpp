/*
 * Puts bought levels into effect on the player: capacity goes through the PlayerController, speed
 * and dive style through its Char. Action runs from Init, Buy and ShopPanel::ReapplyButtonInfo,
 * and does nothing while its target is absent. The capacity button also runs a tutorial step,
 * which OnTutorialTargeted starts by subscribing ActivateClose to cash and ActivateClose ends.
 */
#include "economy/shop_button_player.h"

#include "core/item_type.h"
#include "economy/currency_manager.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character.h"
#include "player/player_controller.h"

namespace tp {

// ---- capacity ----

void ShopButton_Capacity::Action() {
  if (PlayerController* p = PlayerController::Instance()) p->SetPlayerCapcity(Value());
}

void ShopButton_Capacity::OnTutorialTargeted() {
  if (SceneObject* o = TutorialObject.get()) o->setActive(true);
  if (ClipPlayer* c = CloseBtn.get()) c->object().setActive(false);
  if (CurrencyManager* money = CurrencyManager::Instance();
      money && money->find(ItemType::Cash) && !waitingForCash_) {
    // The waitingForCash_ test above keeps a repeated targeting from subscribing twice.
    money->AddForUpdate(ItemType::Cash, this, &ShopButton_Capacity::ActivateClose);
    waitingForCash_ = true;
  }
  onTutorialStart_();
}

void ShopButton_Capacity::ActivateClose() {
  if (ClipPlayer* c = CloseBtn.get()) {
    c->object().setActive(true);
    c->play();
  }
  if (SceneObject* o = TutorialObject.get()) o->setActive(false);
  if (waitingForCash_)
    if (CurrencyManager* money = CurrencyManager::Instance())
      money->RemoveFromUpdate(ItemType::Cash, this, &ShopButton_Capacity::ActivateClose);
  // Cleared before completion is announced, so a listener that targets this step again can
  // subscribe afresh.
  waitingForCash_ = false;
  onTutorialComplete_();
}

void ShopButton_Capacity::onDestroy() {
  if (waitingForCash_)
    if (CurrencyManager* money = CurrencyManager::Instance())
      money->RemoveFromUpdate(ItemType::Cash, this, &ShopButton_Capacity::ActivateClose);
  ShopButton::onDestroy();
}

// ---- speed ----

void ShopButton_Speed::Action() {
  if (Character* c = PlayerController::Char) c->MoveSpeed_ = Value();
}

// ---- dive styles ----

void ShopButton_Dive::Action() {
  // Level 0 means not bought: with Costs {0, 500} the first purchase reaches level 1 and adds the
  // style.
  if (CurrentLevel > 0)
    if (Character* c = PlayerController::Char) c->AddDiveStyle(DiveStyleIndex);
}

}  // namespace tp
