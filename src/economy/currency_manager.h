#pragma once
// CurrencyManager: the single owner of the player's money. Every other part of the game earns and
// spends only through it (Has, Spend, Add, GetAmount, CollectCurrency) and watches amounts through
// the per-currency change callbacks. It sits on the HUD, one per scene (class-wide Instance(), set at
// onCreate; execution order -100 so others can subscribe in their own onCreate), shows each currency
// as a tab among its children, flies collected icons to those tabs, and batches spendings and
// pick-ups into analytics events.
//
// Saved: "Currency_" + type name (global, written on the save broadcast and when a tab is first made
// by a credit); WorldKey + "CashCheck" (per world: cleared once the world's first-visit top-up is done).

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "economy/currency.h"
#include "economy/hoarded.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/collectible_ui.h"

namespace tp {

class CurrencyManager : public Component {
 public:
  static CurrencyManager* Instance() { return instance_.get(); }  ///< the living manager; null between scenes

  // ---- authored ----
  std::vector<Currency> Datas;  ///< the currencies, in load order; types unique
  TemplateRef Currencies_UI;    ///< Collectible_UI template of the flying icon
  AssetRef ItemData;            ///< icon source; the shared item table when unset
  float MaxInterval = 2.0f;     ///< seconds of quiet after which a batched analytics amount is sent

  // ---- run-time ----
  std::map<ItemType, Currency*> Currencies;  ///< built at onCreate from Datas
  Hoarded SpendEvent;                        ///< batches spendings: "Money_Spent:<level>:<name>"
  Hoarded PickUpEvent;                       ///< batches pick-ups: "Cash_Picked:<level>:<name>"

  /// Multiplier the cash parts apply to cash values when cash is collected; 1 normally, raised by
  /// the double-income boost, back to 1 on every scene change.
  static float MoneyMultiplier() { return moneyMultiplier_; }
  static void SetMoneyMultiplier(float Multiplier) { moneyMultiplier_ = Multiplier; }

  /// The minimum cash the first visit of every world guarantees.
  static constexpr int kWorldStartCash = 100;
  static constexpr std::string_view CashCheckKey = "CashCheck";

  static void describe(Schema<CurrencyManager>& s) {
    s.order(-100);
    s.field("Datas", &CurrencyManager::Datas);
    s.field("Currencies_UI", &CurrencyManager::Currencies_UI);
    s.field("ItemData", &CurrencyManager::ItemData);
    s.field("MaxInterval", &CurrencyManager::MaxInterval);
    s.method("SaveData", &CurrencyManager::SaveData);
  }

  // ---- money; `type` must be one of Datas (a programmer's mistake otherwise) ----
  bool Has(ItemType type, Money Amount) const;
  Money GetAmount(ItemType type) const;
  /// A credit that needs no flight (the world top-up, icons on arrival); saturates at MaxMoney.
  void Add(ItemType type, Money Amount);
  /// False, changing nothing, when short. A named spending is reported (batched); "" is not.
  bool Spend(ItemType type, Money Amount, std::string_view Name);
  /// Money picked up at world point `pos`: an icon flies from there to the currency's tab and the
  /// amount is credited when it lands; the pick-up is reported at once (batched) under `Name`.
  void CollectCurrency(ItemType type, const Vec3& pos, int Amount, std::string_view Name);
  /// The same; `Credited` runs once the amount is in the wallet (never, if the icon is lost with
  /// its scene).
  void CollectCurrency(ItemType type, const Vec3& pos, int Amount, std::string_view Name,
                       std::function<void()> Credited);
  /// Money already credited (with Add) shown arriving: an icon flies from world point `pos` to the
  /// currency's tab and credits nothing on landing; the pick-up is reported (batched) under `Name`.
  /// For rewards that must be whole in the wallet in the frame they are granted.
  void ShowCollected(ItemType type, const Vec3& pos, int Amount, std::string_view Name);
  /// Arrival of a collected icon: a short vibration, then the credit.
  void OnCollect(ItemType type, int Amount);
  /// The no-argument change callback of a currency. A subscriber removes itself before it goes.
  template <class T>
  void AddForUpdate(ItemType type, T* target, void (T::*method)()) {
    currency(type).OnCurrencyUpdate.add(target, method);
  }
  template <class T>
  void RemoveFromUpdate(ItemType type, T* target, void (T::*method)()) {
    if (Currency* c = find(type)) c->OnCurrencyUpdate.remove(target, method);
  }
  void AddForUpdate(ItemType type, const void* owner, std::function<void()> fn) {
    currency(type).OnCurrencyUpdate.add(owner, std::move(fn));
  }
  void RemoveFromUpdate(ItemType type, const void* owner) {
    if (Currency* c = find(type)) c->OnCurrencyUpdate.remove(owner);
  }
  /// Every currency's Save, in list order (subscribed to the save broadcast).
  void SaveData();

  /// WorldKey + "CashCheck": the current world still owes its first-visit top-up.
  static bool CashCheck();
  static void SetCashCheck(bool v);

  void onCreate() override;
  void tick() override;
  void onDestroy() override;

  Currency* find(ItemType type) const;

 private:
  Currency& currency(ItemType type) const;
  Collectible_UI* flyIcon(Currency& c, ItemType type, const Vec3& pos, int Amount,
                          Collectible_UI::Callback land);
  void spendRelease(int amount, const std::string& name);
  void pickUpRelease(int amount, const std::string& name);
  void onSceneChange();

  static inline float moneyMultiplier_ = 1.0f;

 private:
  static inline Ref<CurrencyManager> instance_;  // weak: null once the published one is destroyed
};

}  // namespace tp
