#include "economy/cash_stack.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "core/item_type.h"
#include "core/level_load.h"
#include "core/money.h"
#include "economy/cash.h"
#include "economy/currency_manager.h"
#include "economy/money_pop_up.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "ui/interstitial_manager.h"
#include "ui/setting.h"

namespace tp {

namespace {
constexpr int kMinReserve = 64;   // notes held without allocating, at least
constexpr float kPopupAhead = 4;  // metres towards +z from the pile's centre
constexpr float kPopupFadeDelay = 0.2f;

int credited(int value) {
  return moneyAsInt(scaleMoney(value, CurrencyManager::MoneyMultiplier()));
}
}  // namespace

CashStack::CashStack() = default;

const std::string& CashStack::Key() const {
  return key_.of({LevelLoad::WorldKey, CashKey});
}

Vec3 CashStack::CenterPoint() const {
  return object().position() + Vec3(1, 0, 0) * (Size.x * static_cast<float>(CellsCount.x) * 0.5f) -
         Vec3(0, 0, 1) * (Size.z * static_cast<float>(CellsCount.z) * 0.5f);
}

Vec3 CashStack::GetPos() const {
  return object().position() + Space.GetPos(static_cast<int>(Cashes.size()));
}

Cash* CashStack::NoteAt(int i) const {
  return i >= 0 && i < NoteCount() ? Cashes[static_cast<size_t>(i)].note.get() : nullptr;
}

MoneyPopUp* CashStack::Popup() const {
  MoneyPopUp* p = CurrentPopup.get();
  return p && p->object().activeInHierarchy() ? p : nullptr;
}

void CashStack::onCreate() {
  Space = GridSpace(Vec3(0), CellsCount, Size);
  Cashes.reserve(static_cast<size_t>(std::max(kMinReserve, CellsCount.total())));
}

void CashStack::onStart() {
  LevelLoad::OnSaveData.add(this, &CashStack::Save);
  restore();
}

void CashStack::onDestroy() {
  LevelLoad::OnSaveData.remove(this, &CashStack::Save);
}

// The saved total comes back as standard notes lying on their slots. The amount is kept whole: a
// remainder smaller than one note rides on the last note instead of being dropped, and without a
// note template to build from the key stays untouched for a later start.
void CashStack::restore() {
  const std::string key = Key();
  if (!Prefs::hasKey(key)) return;
  const int saved = Prefs::getInt(key, 0);
  if (saved <= 0) {
    Prefs::deleteKey(key);
    return;
  }
  TemplateRef tpl;
  if (SceneCashTemplate && *SceneCashTemplate)
    tpl = *SceneCashTemplate;
  else if (CashTemplate)
    tpl = CashTemplate;
  if (!tpl) {
    spdlog::warn(
        "CashStack on '{}': {} saved under '{}' cannot be laid out: the scene has no CustomerSpawner with a "
        "CashTemplate and the stack's CashTemplate is unset; the amount stays saved until one is authored",
        object().name(), saved, key);
    return;
  }
  const int v = Cash::TemplateValue(tpl);
  const int whole = saved / v;
  const int notes = std::max(whole, 1);
  const int remainder = saved - whole * v;
  for (int i = 0; i < notes; ++i) {
    const int value = (i == notes - 1) ? (whole == 0 ? remainder : v + remainder) : v;
    const Vec3 at = GetPos();
    Cash* note = Cash::Create(tpl, at, at, value, nullptr);
    if (!note) {  // the pool said why; keep what is not laid out yet
      Prefs::setInt(key, saved - CashAmount);
      return;
    }
    AddCash(*note);
  }
  Prefs::deleteKey(key);
}

void CashStack::AddCash(Cash& target) {
  Cashes.push_back({Ref<Cash>(&target), target.Value});
  CashAmount = moneyAsInt(addMoney(CashAmount, target.Value));
  if (MoneyPopUp* p = Popup()) p->AddMoney(target.Value);
}

void CashStack::carrierTouch(Collider& other) {
  if (other.compareTag("Carrier")) Deplete();
}
void CashStack::onTriggerEnter(Collider& other) {
  carrierTouch(other);
}
void CashStack::onTriggerStay(Collider& other) {
  carrierTouch(other);
}

void CashStack::Deplete() {
  if (IsDepleting() || Cashes.empty()) return;
  Collect_sfx.PlayClip();
  Setting::Vibrate(kVibrateMs);
  promptcashAmount = pendingCredit();
  CurrentDeplete = startRoutine(DepleteRoutine());
  invoke(&CashStack::SpawnPrompt, kPopupDelay);
}

int CashStack::pendingCredit() const {
  Money sum = 0;
  for (const Slot& s : Cashes) sum = addMoney(sum, credited(s.value));
  return moneyAsInt(sum);
}

TimedRoutine CashStack::DepleteRoutine() {
  Money spent = 0;
  while (!Cashes.empty()) {
    const Slot top = Cashes.back();
    Cashes.pop_back();
    CashAmount -= top.value;
    spent = addMoney(spent, credited(top.value));
    Cash* note = top.note.get();
    if (note && note->object().activeSelf()) {
      note->Collect();
    } else if (CurrencyManager* m = CurrencyManager::Instance()) {
      // The note was switched off under the pile (by a scene tool, say): its money still counts.
      m->CollectCurrency(ItemType::Cash, GetPos(), credited(top.value), "Cashier");
    }
    // Only the pile's own estimate: what was credited plus what the rest will credit.
    promptcashAmount = moneyAsInt(addMoney(spent, pendingCredit()));
    co_await seconds(DepleteRate);
  }
  CurrentDeplete = {};
  FullDeplete();
}

void CashStack::SpawnPrompt() {
  if (Popup() || !PopUp) return;
  CurrentPopup = MoneyPopUp::Create(PopUp, CenterPoint() + Vec3(0, 0, 1) * kPopupAhead, promptcashAmount,
                                    nullptr, kPopupFadeDelay);
}

void CashStack::FullDeplete() {
  InterstitialManager::CheckInterstitial();
}

void CashStack::Save() {
  Prefs::setInt(Key(), CashAmount);
}

}  // namespace tp
