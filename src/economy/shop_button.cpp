// ShopButton: the level, its price, the purchase and the buttons' look.

#include "economy/shop_button.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/item_type.h"
#include "core/level_load.h"
#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/currency_manager.h"
#include "economy/shop_station.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ad_manager.h"
#include "services/analytics_service.h"
#include "services/services.h"
#include "ui/number_format.h"

namespace tp {

void checkShopTables(const std::vector<int>& Costs, int valueCount, const char* valueName, LoadContext& ctx) {
  if (Costs.empty())
    ctx.fail("Costs is empty; an upgrade needs at least one level (Costs[0], never charged, is level 0)");
  if (valueCount >= 0 && valueCount != static_cast<int>(Costs.size()))
    ctx.fail(fmt::format("{} has {} values but Costs has {} levels; expected one value per level", valueName,
                         valueCount, Costs.size()));
}

int64_t ShopButton::NextLevelCost() const {
  if (isMaxed_ || CurrentLevel + 1 >= MaxLevel()) return 0;
  return Costs[static_cast<size_t>(CurrentLevel + 1)];
}

bool ShopButton::CanBuy() const {
  if (isMaxed_ || CurrentLevel + 1 >= MaxLevel()) return false;
  const CurrencyManager* money = CurrencyManager::Instance();
  return money && money->GetAmount(ItemType::Cash) >= NextLevelCost();
}

void ShopButton::Init() {
  if (Costs.empty()) {
    // Data that slipped past the scene check: one free level, maxed, rather than reading past the end.
    spdlog::error("{} \"{}\": Costs is empty; the upgrade is shown as maxed", UpgradeName(), object().name());
    Costs.push_back(0);
  }
  if (ValueCount() >= 0 && ValueCount() != MaxLevel())
    spdlog::error("{} \"{}\": {} has {} values for {} levels; levels past its end use its last value",
                  UpgradeName(), object().name(), ValueName(), ValueCount(), MaxLevel());
  const int saved = Prefs::getInt(SaveKey(), 0);
  CurrentLevel = std::clamp(saved, 0, MaxLevel() - 1);
  if (saved != CurrentLevel)
    spdlog::warn("{}: saved level {} is outside 0-{}; using {}", SaveKey(), saved, MaxLevel() - 1,
                 CurrentLevel);
  if (Text* t = Level_txt.get()) t->setText(lvltext());
  SetAsBought(CurrentLevel + 1 >= MaxLevel());
  Action();
  inited_ = true;
  if (!isMaxed_) UpdateUI();
  bindClicks();
}

void ShopButton::bindClicks() {
  if (clicksBound_) return;
  if (Button* b = BuyBtn.get()) b->OnClick.add(this, &ShopButton::Buybtn_Click);
  if (Button* b = ADBtn.get()) b->OnClick.add(this, &ShopButton::WatchAD);
  clicksBound_ = true;
}

void ShopButton::SetAsBought(bool IsBought) {
  isMaxed_ = IsBought;
  if (SceneObject* o = ButtonsObject.get()) o->setActive(!IsBought);
  if (Image* t = Tick.get()) t->object().setActive(IsBought);
}

void ShopButton::Buybtn_Click() {
  if (!inited_ || isMaxed_) return;
  CurrencyManager* money = CurrencyManager::Instance();
  const int64_t price = NextLevelCost();
  if (!money || price > money->GetAmount(ItemType::Cash)) return;
  if (money->Spend(ItemType::Cash, price, SpendName)) Buy();
}

void ShopButton::Buy() {
  Click_sfx.PlayClip();
  const int from = CurrentLevel;
  CurrentLevel = std::min(CurrentLevel + 1, MaxLevel() - 1);
  if (Text* t = Level_txt.get()) t->setText(lvltext());
  Action();
  SetAsBought(CurrentLevel + 1 >= MaxLevel());
  Prefs::setInt(SaveKey(), CurrentLevel);
  // The money left in this same frame: the save the purchase asks for at the end of it commits the
  // level with the balance it cost, in one transaction, so no kill keeps the one without the other.
  if (CurrentLevel != from) Purchase::Committed();
  UpdateUI();
}

void ShopButton::UpdateUI() {
  if (isMaxed_) return;
  if (Button* b = BuyBtn.get()) b->setInteractable(CanBuy());
  if (Button* ad = ADBtn.get()) {
    // With no advert to show (none loaded, or one already up) the button hides rather than do nothing.
    const bool show = Time::time - PreADWatchTime > ADWatchInterval && TutorialLink::AdActivation() &&
                      ShopStation::TotalOpenNum > 1 && AdManager::IsRewardedVideoAdAvailable();
    ad->object().setActive(show);
  }
  if (Text* t = Cash_txt.get()) t->setText(formatAmount(NextLevelCost()));
}

void ShopButton::WatchAD() {
  if (isMaxed_ || adPending_) return;
  adPending_ = true;
  // Watched: the level is bought for free. Closed early or none to show: nothing, and the button
  // can be tried again.
  Ref<ShopButton> self(this);
  auto settle = [self] {
    if (ShopButton* b = self.get()) b->adPending_ = false;
  };
  AdManager::ShowRewardedVideoAd(
      AdPlacement,
      [self] {
        if (ShopButton* b = self.get()) {
          b->adPending_ = false;
          b->ADFinished();
        }
      },
      settle, settle);
}

void ShopButton::ADFinished() {
  Services::analytics().DesignEvent("Rewarded:Taken:" + UpgradeName(), 0);
  PreADWatchTime = Time::time;
  Buy();
  // Changes nothing, but every visible button hears of it and hides its advert button.
  if (CurrencyManager* money = CurrencyManager::Instance()) money->Spend(ItemType::Cash, 0, "");
}

void ShopButton::subscribeCash(bool on) {
  if (on == cashSubscribed_) return;
  if (on) {
    CurrencyManager* money = CurrencyManager::Instance();
    if (!money || !money->find(ItemType::Cash)) return;
    money->AddForUpdate(ItemType::Cash, this, &ShopButton::UpdateUI);
    cashSource_ = money;
  } else if (CurrencyManager* money = cashSource_.get()) {
    money->RemoveFromUpdate(ItemType::Cash, this, &ShopButton::UpdateUI);
  }
  cashSubscribed_ = on;
}

void ShopButton::onEnable() {
  if (inited_) UpdateUI();
  subscribeCash(true);
  NumberFormat::OnChange.add(this, &ShopButton::Reformat);
}

void ShopButton::onDisable() {
  subscribeCash(false);
  NumberFormat::OnChange.remove(this, &ShopButton::Reformat);
}

void ShopButton::Reformat() {
  if (inited_) UpdateUI();
}

void ShopButton::onDestroy() {
  subscribeCash(false);
  if (clicksBound_) {
    if (Button* b = BuyBtn.get()) b->OnClick.remove(this, &ShopButton::Buybtn_Click);
    if (Button* b = ADBtn.get()) b->OnClick.remove(this, &ShopButton::WatchAD);
  }
}

}  // namespace tp
