/*
 * Keeps one currency's balance in memory and mirrors it to a HUD tab and a saved row. Load sets
 * the balance; Add and Spend then change it, redraw the tab and fire the update event in that
 * order, so listeners read the new amount. Apart from a credit that finds no live tab, a change
 * reaches the saved row only when Save is called.
 */
#include "economy/currency.h"

#include <spdlog/spdlog.h>

#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"

namespace tp {

void Currency::describe(Fields<Currency>& f) {
  f.field("Type", &Currency::Type);
  f.field("StartAmount", &Currency::StartAmount).min(0);
  f.field("CollectPoint", &Currency::CollectPoint);
  f.field("TabTemplate", &Currency::TabTemplate);
  f.field("TabIndex", &Currency::TabIndex);
}

std::string Currency::SaveKey() const {
  return std::string(BaseKey) + std::string(itemTypeName(Type));
}

Resource_Tab* Currency::liveTab() const {
  Resource_Tab* t = tab_.get();
  // A tab switched off has gone back to its pool and may already show someone else's number.
  return t && t->object().activeSelf() ? t : nullptr;
}

void Currency::refreshTab() {
  if (Resource_Tab* t = liveTab()) {
    t->UpdateNum(Amount_);
    t->Pop();
  }
}

void Currency::Add(Money AddAmount) {
  if (AddAmount < 0) {
    spdlog::error("{}: a credit of {} is refused; money is taken only by Spend", SaveKey(), AddAmount);
    return;
  }
  Amount_ = addMoney(Amount_, AddAmount);
  // A tab gone back to its pool counts as missing, so this can run again for a currency that
  // already had one.
  if (!liveTab()) {
    CreateTab();
    Save();
  }
  refreshTab();
  OnCurrencyUpdate();
}

bool Currency::Spend(Money SpendAmount) {
  if (SpendAmount < 0 || Amount_ < SpendAmount) return false;
  Amount_ -= SpendAmount;
  refreshTab();
  OnCurrencyUpdate();
  return true;
}

void Currency::CreateTab() {
  Resource_Tab* t = Resource_Tab::Create(TabTemplate, holder_.get(), Type);
  tab_ = t;
  if (!t) return;
  t->object().setSiblingIndex(TabIndex);
  t->UpdateNum(Amount_);
}

void Currency::Load() {
  const std::string key = SaveKey();
  if (Prefs::hasKey(key)) {
    Amount_ = Prefs::getLong(key, StartAmount);
    if (Amount_ < 0) {
      spdlog::warn("prefs: \"{}\" holds {}, below 0; starting from 0 (the saved row is kept aside first)",
                   key, Amount_);
      Prefs::keepAsSavedBeforeWriting(key);
      Amount_ = 0;
    }
    CreateTab();
  } else {
    Amount_ = StartAmount;
    if (StartAmount > 0) CreateTab();
  }
}

void Currency::Save() const {
  const std::string key = SaveKey();
  // Zero is written only over an existing row: skipping it there would bring spent money back on
  // the next Load.
  if (Prefs::hasKey(key) || Amount_ > 0) Prefs::setLong(key, Amount_);
}

}  // namespace tp
