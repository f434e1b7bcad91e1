/*
 * Routes earning and spending to the currencies in Datas, looked up by type, and reports amounts
 * in batches. A pick-up flies an icon whose landing calls OnCollect, which feeds the earning rate
 * and credits the balance; a spending is taken at once. onCreate loads the balances before the
 * top-up reads them, tick lets quiet batches go, and onDestroy flushes them before the manager is
 * withdrawn. Landing and batch callbacks reach the manager through Instance(), so one that fires
 * after it has gone does nothing.
 */
#include "economy/currency_manager.h"

#include "economy/earning_rate.h"

#include <cassert>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "core/player_link.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "services/services.h"
#include "ui/item_icon.h"
#include "ui/setting.h"  // Setting::IsVibrating only
#include "ui/ui_item_spawner.h"

namespace tp {

bool CurrencyManager::CashCheck() {
  // A world with no row yet reads as 1, so the top-up is owed until SetCashCheck(false) runs.
  return Prefs::getInt(LevelLoad::WorldKeyed(CashCheckKey), 1) != 0;
}
void CurrencyManager::SetCashCheck(bool v) {
  Prefs::setInt(LevelLoad::WorldKeyed(CashCheckKey), v ? 1 : 0);
}

void CurrencyManager::onCreate() {
  instance_ = this;
  Currencies.clear();
  moneyMultiplier_ = 1.0f;

  for (Currency& c : Datas) {
    if (Currencies.contains(c.Type)) {
      spdlog::error("{}: CurrencyManager lists {} twice in Datas; the second entry is ignored — remove it",
                    object().name(), itemTypeName(c.Type));
      continue;
    }
    c.SetTabHolder(&object());
    c.Load();
    // The map points into Datas, so adding or removing entries there after this could leave these
    // pointers dangling.
    Currencies[c.Type] = &c;
  }

  // The first visit of every world guarantees some cash to start with; the overworld never uses
  // up a world's top-up.
  if (CashCheck() && LevelLoad::CurrentLevel != LevelLoad::OverWorldIndex()) {
    if (Currency* cash = find(ItemType::Cash)) {
      // A balance of 30 is given 70 to reach 100; one of 150 is left alone. The flag clears either
      // way, so falling under 100 later in this world brings no second top-up.
      if (cash->Amount() < kWorldStartCash) Add(ItemType::Cash, Money{kWorldStartCash} - cash->Amount());
      SetCashCheck(false);
    } else {
      spdlog::error(
          "{}: CurrencyManager has no Cash entry in Datas, so the world's starting cash is not given; "
          "add {{\"Type\": \"Cash\"}} to Datas",
          object().name());
    }
  }

  LevelLoad::OnSaveData.add(this, &CurrencyManager::SaveData);
  LevelLoad::OnSceneChange.add(this, &CurrencyManager::onSceneChange);

  // Captureless releases: the batches never outlive the manager that owns them.
  SpendEvent = Hoarded(MaxInterval, [](int amount, const std::string& name) {
    if (Instance()) Instance()->spendRelease(amount, name);
  });
  PickUpEvent = Hoarded(MaxInterval, [](int amount, const std::string& name) {
    if (Instance()) Instance()->pickUpRelease(amount, name);
  });
}

void CurrencyManager::tick() {
  SpendEvent.CheckRelease();
  PickUpEvent.CheckRelease();
}

void CurrencyManager::onDestroy() {
  // Batches still gathering when the scene goes are sent now rather than lost with it.
  SpendEvent.ReleaseNow();
  PickUpEvent.ReleaseNow();
  LevelLoad::OnSaveData.remove(this, &CurrencyManager::SaveData);
  LevelLoad::OnSceneChange.remove(this, &CurrencyManager::onSceneChange);
  // Reset after the releases above, which find the manager through Instance(). The comparison
  // leaves a newer manager in place if one has already published itself in onCreate.
  if (instance_ == this) instance_.reset();
}

void CurrencyManager::onSceneChange() {
  moneyMultiplier_ = 1.0f;
}

Currency* CurrencyManager::find(ItemType type) const {
  auto it = Currencies.find(type);
  return it == Currencies.end() ? nullptr : it->second;
}

// Returns a reference, so unlike Has or GetAmount it has no fallback: the type must be in Datas.
Currency& CurrencyManager::currency(ItemType type) const {
  Currency* c = find(type);
  assert(c && "a currency that is not in the manager's Datas was used");
  return *c;
}

bool CurrencyManager::Has(ItemType type, Money Amount) const {
  const Currency* c = find(type);
  assert(c && "a currency that is not in the manager's Datas was used");
  return c && c->HasCurrency(Amount);
}

Money CurrencyManager::GetAmount(ItemType type) const {
  const Currency* c = find(type);
  assert(c && "a currency that is not in the manager's Datas was used");
  return c ? c->Amount() : 0;
}

void CurrencyManager::Add(ItemType type, Money Amount) {
  if (Currency* c = find(type))
    c->Add(Amount);
  else
    assert(false && "a currency that is not in the manager's Datas was used");
}

bool CurrencyManager::Spend(ItemType type, Money Amount, std::string_view Name) {
  Currency* c = find(type);
  assert(c && "a currency that is not in the manager's Datas was used");
  if (!c || !c->Spend(Amount)) return false;
  if (!Name.empty()) SpendEvent.Add(moneyAsInt(Amount), Name);
  return true;
}

void CurrencyManager::CollectCurrency(ItemType type, const Vec3& pos, int Amount, std::string_view Name) {
  CollectCurrency(type, pos, Amount, Name, nullptr);
}

// The pick-up is reported now, but the credit waits for the landing. With no icon the credit
// happens here, so Credited may run before this call returns.
void CurrencyManager::CollectCurrency(ItemType type, const Vec3& pos, int Amount, std::string_view Name,
                                      std::function<void()> Credited) {
  Currency* c = find(type);
  assert(c && "a currency that is not in the manager's Datas was used");
  if (!c) return;
  // Without a callback of its own the landing needs no capture (and so no allocation)
  Collectible_UI::Callback landed;
  // Looks the manager up when the icon lands instead of capturing this; if it has gone by then,
  // neither the credit nor Credited happens.
  if (Credited)
    landed = [Credited](ItemType t, int a) {
      if (!Instance()) return;
      Instance()->OnCollect(t, a);
      Credited();
    };
  else
    landed = [](ItemType t, int a) {
      if (Instance()) Instance()->OnCollect(t, a);
    };
  // The fallback below can still call Credited after landed is moved away, because the lambda
  // holds its own copy.
  Collectible_UI* icon = flyIcon(*c, type, pos, Amount, std::move(landed));
  if (!icon) {
    OnCollect(type, Amount);  // no icon to fly (the pool said why): the money still arrives
    if (Credited) Credited();
  }
  PickUpEvent.Add(Amount, Name);
}

void CurrencyManager::ShowCollected(ItemType type, const Vec3& pos, int Amount, std::string_view Name) {
  Currency* c = find(type);
  assert(c && "a currency that is not in the manager's Datas was used");
  if (!c) return;
  flyIcon(*c, type, pos, Amount, [](ItemType, int) {});
  PickUpEvent.Add(Amount, Name);
}

Collectible_UI* CurrencyManager::flyIcon(Currency& c, ItemType type, const Vec3& pos, int Amount,
                                         Collectible_UI::Callback land) {
  // Stays at zero when there is neither a widget nor a live tab, as on the first pick-up of a
  // currency whose tab is only made by the credit at landing.
  Vec3 end(0);
  if (SceneObject* point = c.CollectPoint.get())
    end = HudPoint(*point);
  else if (Resource_Tab* tab = c.Tab())
    end = tab->CollectPoint();
  Collectible_UI* icon = SpawnUIItem(object(), Currencies_UI, pos, end, std::move(land), type, Amount);
  if (icon)
    if (Image* img = icon->Icon.get()) ShowItemIcon(*img, type, ItemTypeData::For(ItemData));
  return icon;
}

void CurrencyManager::OnCollect(ItemType type, int Amount) {
  // Setting::Vibrate's rule, read from its header (the settings live above money in the build).
  if (Setting::IsVibrating) Device::vibrate(7);
  // Recorded before the credit, because Add fires the update event and a listener reading the pace
  // then already finds this amount in it.
  if (type == ItemType::Cash) EarningRate::record(Amount);  // what the waits beside prices go by
  Add(type, Amount);
}

void CurrencyManager::SaveData() {
  for (const Currency& c : Datas) c.Save();
}

namespace {
// "<what>:<fishing level>:<name>", composed on the stack (cash is picked up many times a minute)
void sendCashEvent(std::string_view what, int amount, std::string_view name) {
  // The buffer has no terminating null, so the view carries its size; it points into this stack
  // buffer and is valid only until the function returns.
  fmt::memory_buffer text;
  fmt::format_to(std::back_inserter(text), "{}:{}:{}", what, PlayerLink::FishingLevel(), name);
  Services::analytics().DesignEvent(std::string_view(text.data(), text.size()), static_cast<float>(amount));
}
}  // namespace

void CurrencyManager::spendRelease(int amount, const std::string& name) {
  sendCashEvent("Money_Spent", amount, name);
}

void CurrencyManager::pickUpRelease(int amount, const std::string& name) {
  sendCashEvent("Cash_Picked", amount, name);
}

}  // namespace tp
