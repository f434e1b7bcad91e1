/*
 * Finds the price source among the parents once, then polls price, cash and earning rate on a
 * timer and turns them into the label's text.
 */
#include "economy/pace_label.h"

#include "economy/cash_area.h"
#include "economy/currency_manager.h"
#include "economy/earning_rate.h"
#include "economy/shop_button.h"
#include "platform/time/time.h"

namespace tp {

namespace {
constexpr float kLookEvery = 0.25f;  // seconds of real time between two looks
}

void PaceLabel::onCreate() {
  if (!Label) Label = getComponent<Text>();
  area_ = getComponentInParent<CashArea>(true);
  // An area takes precedence: the shop button is looked up only when no area is found.
  if (!area_) button_ = getComponentInParent<ShopButton>(true);
}

std::optional<Money> PaceLabel::Price() const {
  if (const CashArea* a = area_.get()) {
    if (a->IsClosed() || a->GetCurrentAmount() <= 0) return std::nullopt;
    return a->GetCurrentAmount();
  }
  if (const ShopButton* b = button_.get()) {
    if (b->IsMaxed()) return std::nullopt;
    return b->NextLevelCost();
  }
  return std::nullopt;
}

void PaceLabel::tick() {
  // Unscaled time keeps the label updating while game time is slowed or stopped. The counter
  // starts at 0, so the first tick already looks.
  untilLook_ -= Time::unscaledDelta;
  if (untilLook_ > 0) return;
  untilLook_ = kLookEvery;
  Refresh();
}

void PaceLabel::Refresh() {
  Text* t = Label.get();
  if (!t) return;
  const auto price = Price();
  const CurrencyManager* m = CurrencyManager::Instance();
  // Without a price or a currency manager the text is empty, which clears an earlier wait.
  const std::string text =
      price && m ? paceText(*price, m->GetAmount(ItemType::Cash), EarningRate::perSecond()) : std::string();
  if (text != t->text) t->setText(text);
}

}  // namespace tp
