/*
 * Passes each boost's on/off switch to the player controller or the currency manager. Double
 * income also listens to cash while it runs, and reports the share its factor added to the ad
 * manager.
 */
#include "economy/menu_btn_kinds.h"

#include <cmath>

#include "core/item_type.h"
#include "economy/currency_manager.h"
#include "player/player_controller.h"
#include "services/ad_manager.h"

namespace tp {

void MenuBtn_Bike::ActivateEffect(bool Activate) {
  if (PlayerController* p = PlayerController::Instance()) p->BikeMode(Activate);
}

void MenuBtn_Frenzy::ActivateEffect(bool Activate) {
  if (PlayerController* p = PlayerController::Instance()) p->FrenzyMode(Activate);
}

void MenuBtn_DoubleIncome::ActivateEffect(bool Activate) {
  CurrencyManager::SetMoneyMultiplier(Activate ? Multiplier : 1.0f);
  watchCash(Activate);
}

void MenuBtn_DoubleIncome::onDestroy() {
  // The base call may already have stopped the watch through ActivateEffect(false); watchCash then
  // sees no change and returns.
  MenuBtn::onDestroy();  // ends a running boost: the multiplier goes back to 1
  watchCash(false);
}

void MenuBtn_DoubleIncome::watchCash(bool on) {
  CurrencyManager* money = CurrencyManager::Instance();
  if (!money || !money->find(ItemType::Cash)) {
    watching_ = false;
    return;
  }
  if (on == watching_) return;
  watching_ = on;
  if (on) {
    // The starting balance is read before subscribing, so cash held before the boost is never
    // counted as a rise.
    lastCash_ = money->GetAmount(ItemType::Cash);
    money->AddForUpdate(ItemType::Cash, this, &MenuBtn_DoubleIncome::onCash);
  } else {
    money->RemoveFromUpdate(ItemType::Cash, this, &MenuBtn_DoubleIncome::onCash);
  }
}

void MenuBtn_DoubleIncome::onCash() {
  // For the balance report: of every rise in cash during the boost, the part the factor added.
  const CurrencyManager* money = CurrencyManager::Instance();
  if (!money) return;
  const long long now = money->GetAmount(ItemType::Cash);
  if (now > lastCash_) {
    // With factor 1.2 a sixth of a rise is extra: 10 adds about 1.67, so 1 is reported and 0.67
    // carries over.
    extra_ += static_cast<double>(now - lastCash_) * (1.0 - 1.0 / Multiplier);
    const double whole = std::floor(extra_);
    if (whole >= 1) {
      AdManager::AddCashGained(static_cast<int64_t>(whole));
      extra_ -= whole;
    }
  }
  // Follows falls too, so after spending the next rise is measured from the lower balance.
  lastCash_ = now;
}

}  // namespace tp
