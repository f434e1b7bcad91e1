/*
 * Turns a consumed golden fish into cash: the base class consumes it first, then its worth goes to
 * a pop-up shared by the class and to the wallet, which receives the landing callback.
 */
#include "economy/golden_fish.h"

#include "core/i_item_container.h"
#include "core/level_load.h"
#include "economy/currency_manager.h"
#include "economy/money_pop_up.h"
#include "platform/scene/scene_object.h"

namespace tp {

int GoldenFish::Value() const {
  // With the default fields, world 3 gives 90 + 10 * 3 = 120.
  return BaseValue + ValuePerWorld * LevelLoad::CurrentLevel;
}

void GoldenFish::OnSpawn() {
  Fish::OnSpawn();
  OnCredited = nullptr;  // a callback of the instance's last life belongs to a fish long sold
}

void GoldenFish::Consume(IItemContainer* Consumer) {
  const Vec3 at = object().position();
  // Position and callback are taken before the base Consume, which gives the fish back to the
  // pool.
  std::function<void()> credited = std::move(OnCredited);
  OnCredited = nullptr;
  Fish::Consume(Consumer);

  const int value = Value();
  if (MoneyPopUp* showing = Popup.get(); showing && showing->object().activeInHierarchy()) {
    showing->AddMoney(value);
  } else if (PopUp_pref && Consumer) {
    Popup = MoneyPopUp::Create(
        PopUp_pref, Consumer->BasePos(), value, [] { Popup = {}; }, kPopUpFadeDelay);
  }

  if (CurrencyManager* wallet = CurrencyManager::Instance())
    wallet->CollectCurrency(ItemType::Cash, at, value, SourceName, std::move(credited));
}

}  // namespace tp
